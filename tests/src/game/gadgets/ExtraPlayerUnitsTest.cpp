// The copy-cat, toast-clone and toast-body units: only a clone offers its toast to the soul; the
// extra toasts start out of control and return under their unit facing its way; the copy cat takes
// its shorter follow distance and starts on its first frame in a level scene, and an authoring load
// leaves it alone.

#include "Drumel.Common/GameLauncher.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/presentation/CopyCatAnimation.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/players/CopyCatUnit.h"
#include "game/gadgets/players/ToastBodyUnit.h"
#include "game/gadgets/players/ToastCloneUnit.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using engine::testing::MakeBlock;

namespace {

class ExtraPlayerUnitsTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        MakeBlock("Floor", {0, -1}, {60, 2});
    }
    void TearDown() override {
        GameLauncher::GameMode = GameMode::Unknown;
        LevelPlayTest::TearDown();
    }
    template <class U>
    U* Place(const char* path, GridRect rect) {
        auto* unit = Instantiate(*Template::Load(path))->GetComponent<U>();
        unit->InitUnitData(rect);
        unit->UpdateVisual();
        return unit;
    }
};

TEST_F(ExtraPlayerUnitsTest, OnlyAToastCloneOffersItsToastToTheSoul) {
    auto* clone = Place<ToastCloneUnit>("Units/ToastClone", GridRect(4, 0));
    auto* body = Place<ToastBodyUnit>("Units/ToastBody", GridRect(8, 0));
    ASSERT_TRUE(clone->playerToast && body->playerToast);
    EXPECT_EQ(clone->type, UnitType::ToastClone);
    EXPECT_EQ(body->type, UnitType::ToastBody);
    // A cat that catches the body carries it: no soul goes into it and it never takes control.
    EXPECT_TRUE(clone->playerToast->CanProssess());
    EXPECT_FALSE(body->playerToast->CanProssess());
    StepFrames(1);
    EXPECT_EQ(EventCount("GameEvent.ToastContainerRegister"), 1);
    GameObject::DestroyImmediate(body->gameObject());
    EXPECT_EQ(EventCount("GameEvent.ToastContainerUnregister"), 0);
    GameObject::DestroyImmediate(clone->gameObject());
    EXPECT_EQ(EventCount("GameEvent.ToastContainerUnregister"), 1);
}

TEST_F(ExtraPlayerUnitsTest, AnExtraToastStartsOutOfControlAndReturnsUnderItsUnitFacingItsWay) {
    for (const char* path : {"Units/ToastClone", "Units/ToastBody"}) {
        auto* unit = Place<ToastBodyUnit>(path, GridRect(4, 2));
        PlayerToast* toast = unit->playerToast.Get();
        unit->SetToggleStateData(PlayerUnit::SPAWN_DIRECTION, 0);
        unit->ResetState();
        EXPECT_FALSE(toast->IsFacingRight) << path;
        EXPECT_TRUE(toast->isVisible);
        StepFrames(1);
        unit->EnterPlayState();
        EXPECT_FALSE(toast->inControl) << path;
        StepFrames(30);
        // Moved away in play, it comes back to the unit's place in edit mode.
        toast->transform()->SetPosition({20, 5, 0});
        unit->ResetState();
        EXPECT_EQ(toast->transform()->parent(), unit->transform());
        EXPECT_EQ(toast->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_FALSE(toast->inControl);
        unit->SetToggleStateData(PlayerUnit::SPAWN_DIRECTION, 1);
        unit->OnToggleState(PlayerUnit::SPAWN_DIRECTION, 1);
        EXPECT_TRUE(toast->IsFacingRight);
        GameObject::DestroyImmediate(unit->gameObject());
    }
}

TEST_F(ExtraPlayerUnitsTest, ACopyCatStartsOnItsFirstLevelFrameWithItsShorterFollowDistance) {
    GameLauncher::GameMode = GameMode::PlayLevel;
    auto* unit = Place<CopyCatUnit>("Units/CopyCat", GridRect(4, 0));
    PlayerZuri* cat = unit->playerZuri.Get();
    ASSERT_TRUE(cat);
    EXPECT_FALSE(cat->IsPlayer());
    ASSERT_TRUE(unit->kittyCharacterFollowTarget);
    ASSERT_TRUE(unit->copyCatAnimation);
    unit->SetToggleStateData(CopyCatUnit::TOGGLE_USE_SHORTER_DISTANCE, 1);
    unit->SetToggleStateData(CopyCatUnit::TOGGLE_SHOW_SPAWN_POS, 1);
    unit->SetToggleStateData(CopyCatUnit::TOGGLE_SHOW_ACTION_EMOJI, 0);
    EXPECT_TRUE(unit->spawnVisual->activeSelf());
    EXPECT_FALSE(unit->copyCatAnimation->showActionEmoji);
    unit->shorterFollowMaxDistance = 12;
    StepFrames(1);
    EXPECT_FLOAT_EQ(unit->kittyCharacterFollowTarget->FollowMaxDistance, 12.0f);

    // An authoring load leaves it where play took it; edit mode puts it back under the unit.
    cat->transform()->SetPosition({15, 3, 0});
    GameLauncher::GameMode = GameMode::UeLoadLevel;
    unit->ResetState();
    EXPECT_EQ(cat->transform()->position(), Vector3(15, 3, 0));
    GameLauncher::GameMode = GameMode::LdEditLevel;
    unit->ResetState();
    EXPECT_EQ(cat->transform()->parent(), unit->transform());
    EXPECT_EQ(cat->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_TRUE(cat->gameObject()->activeSelf());
}

} // namespace
