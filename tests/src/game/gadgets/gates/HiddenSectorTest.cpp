// Hidden sectors against real contacts: one reveal per character that enters, covered again only
// when the last one leaves, kept revealed while the player leaves the level, and the cover's
// material back exactly when it is covered.

#include "game/gadgets/gates/HiddenSectorUnit.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "game/flow/level/ZuriLdGameFlowControl.h"
#include "game/gadgets/GadgetTemplates.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/LevelPlay.h"
#include "support/PlatformerLevel.h"

using namespace engine;
using namespace gadget_testing;

namespace {

// Puts one hidden sector over a floor, moves characters in and out of its area by hand, and reads
// back the fade value, the cover's material and the count of reveal events. A fade value of 0 is
// fully revealed and 1 is fully covered. SetUp leaves the unit in play, so a test can reveal the
// sector by contact or by calling SetState on it directly.
class HiddenSectorTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::RegisterAll();
        engine::testing::MakeBlock("Floor", {0, -1}, {60, 2});
        unit =
            Instantiate(*Template::Load(HiddenSectorUnit::kTemplatePath))->GetComponent<HiddenSectorUnit>();
        unit->InitUnitData(GridRect({0, 0}, {3, 3}));
        unit->EnterPlayState();
        sector = unit->hiddenSector.Get();
        cover = sector->visualGO->GetComponent<Renderer>();
        // Taken before any reveal, so that later pointer comparisons can tell this material from
        // the copy used while fading.
        shared = cover->sharedMaterial();
    }
    void TearDown() override {
        // The flag is static and outlives the fixture; left true, it would keep the next test's
        // sector from covering.
        ZuriLdGameFlowControl::IsPlayerExiting = false;
        LevelPlayTest::TearDown();
    }
    HiddenSectorUnit* unit = nullptr;
    HiddenSector* sector = nullptr;
    Renderer* cover = nullptr;
    std::shared_ptr<Material> shared;
};

TEST_F(HiddenSectorTest, EveryoneInRevealsOnceEachAndTheLastOutCovers) {
    ASSERT_EQ(sector->saveMats.size(), 1u);
    PlayerZuri* cat = MakeCat({-5, 0.4f});
    PlayerToast* toast = MakeToast({-7, 0.4f});
    StepFrames(2);
    MoveTo(cat, {1, 0.4f});
    // The rectangle's end cell is included, so the area spans x 0 to 4: targets 1 and 3 are
    // inside, -5 and -7 outside.
    MoveTo(toast, {3, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 2);
    EXPECT_EQ(sector->lerp, 0);
    EXPECT_NE(cover->sharedMaterial(), shared) << "fading on its own copy";
    MoveTo(cat, {-5, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(sector->lerp, 0) << "the toast is still inside";
    MoveTo(toast, {-7, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(sector->lerp, 1);
    EXPECT_EQ(cover->sharedMaterial(), shared) << "covered: the level's material again";
    EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 2);
}

TEST_F(HiddenSectorTest, LeavingWhileThePlayerExitsKeepsItRevealed) {
    PlayerZuri* cat = MakeCat({1, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 1) << "revealed by the first stay contact";
    ZuriLdGameFlowControl::IsPlayerExiting = true;
    MoveTo(cat, {-5, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(sector->lerp, 0);
    const GameMode mode = GameLauncher::GameMode;
    GameLauncher::GameMode = GameMode::PlayLevel;
    // While the exit flag is up, a direct switch-off must not cover the sector either, not only a
    // character's leaving.
    sector->SetState(true);
    sector->SetState(false);
    StepSeconds(0.4);
    GameLauncher::GameMode = mode;
    EXPECT_EQ(sector->lerp, 0);
    // The reset covers at once, with no frame stepped and the exit flag still up, and forgets the
    // characters inside.
    unit->ResetState();
    EXPECT_EQ(sector->lerp, 1);
    EXPECT_TRUE(sector->colliders.empty());
}

TEST_F(HiddenSectorTest, OnlySourcesRevealWithoutItsOwnArea) {
    unit->ToggleState(HiddenSectorUnit::TOGGLE_USE_SELF_COLLIDER, 0);
    MakeCat({1, 0.4f});
    StepSeconds(0.4);
    EXPECT_EQ(EventCount("GameEvent.RevealHiddenSector"), 0);
    sector->SetState(true);
    // 0.15 s stops part-way through a fade that 0.4 s completes.
    StepSeconds(0.15);
    // A hide from half-way starts from where the fade stands.
    sector->SetState(false);
    const float from = sector->lerp;
    EXPECT_GT(from, 0);
    EXPECT_LT(from, 1);
    StepFrames(1);
    // A hide that restarted its fade from 0 would fall below this value on its first frame.
    EXPECT_GE(sector->lerp, from);
    StepSeconds(0.4);
    EXPECT_EQ(sector->lerp, 1);
}

} // namespace
