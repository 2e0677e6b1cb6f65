// The player units placed by the level model and the registry that starts and ends play with them.
#include "support/LevelPlay.h"

#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/gadgets/players/PlayerUnit.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class ZuriPlayerManagerTest : public LevelPlayTest {
protected:
    PlayerZuriUnit* catUnit = nullptr;
    PlayerToastUnit* toastUnit = nullptr;
    ZuriPlayerManager* registry = nullptr;

    void SetUp() override {
        LevelPlayTest::SetUp();
        catUnit = dynamic_cast<PlayerZuriUnit*>(Place(UnitType::PlayerKitty, GridRect({2, 1}, {2, 1})));
        toastUnit = dynamic_cast<PlayerToastUnit*>(Place(UnitType::PlayerToast, GridRect({6, 1}, {6, 1})));
        ASSERT_NE(catUnit, nullptr);
        ASSERT_NE(toastUnit, nullptr);
        PlaceWall(GridRect({0, 0}, {12, 0}));
        catUnit->originPlayerToast = toastUnit->playerToast;
        GameObject* object = GameObject::Create("Players");
        registry = object->AddComponent<ZuriPlayerManager>();
        registry->mainPlayerUnit = catUnit;
        registry->toastPlayerUnit = toastUnit;
        registry->abilityManager = object->AddComponent<ZuriAbilitySettingManager>();
        catUnit->ResetState();
        toastUnit->ResetState();
        StepFrames(1);
    }

    PlayerZuri* cat() const { return catUnit->playerZuri.Get(); }
    PlayerToast* toast() const { return toastUnit->playerToast.Get(); }
};

TEST_F(ZuriPlayerManagerTest, UnitsHoldTheirCharactersUnderThemAndPutThemBackOnReset) {
    ASSERT_NE(cat(), nullptr);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(cat()->transform()->parent(), catUnit->transform());
    EXPECT_EQ(registry->playerZuri(), cat());
    EXPECT_EQ(registry->playerToast(), toast());
    // Moved away in play, then back at the unit's own place by the reset.
    cat()->transform()->SetPosition({40, 40, 0});
    catUnit->ResetState();
    EXPECT_EQ(cat()->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(cat()->enabled());
    EXPECT_EQ(cat()->playerToast.Get(), toast());
}

TEST_F(ZuriPlayerManagerTest, StoredAssembleStateTwoIsReadAsSeparate) {
    UnitData record = catUnit->unitData;
    record.intDict = std::make_shared<UnitIntDict>();
    (*record.intDict)[PlayerZuriUnit::ZURI_ASSEMBLED] = 2;
    catUnit->SetUnitData(record);
    EXPECT_EQ(catUnit->assembleState, 0);
    (*record.intDict)[PlayerZuriUnit::ZURI_ASSEMBLED] = 1;
    catUnit->SetUnitData(record);
    EXPECT_EQ(catUnit->assembleState, 1);
    EXPECT_TRUE(cat()->IsAssembled);
}

TEST_F(ZuriPlayerManagerTest, WithoutCheckPointThePlayersAppearAfterTheDelayWithPortals) {
    toast()->isVisible = true;
    registry->EnterPlayMode(false);
    EXPECT_EQ(EventCount("GameEvent.PlayerSetAssembleState"), 1);
    EXPECT_FALSE(cat()->enabled());
    StepSeconds(0.25);
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 0);
    EXPECT_TRUE(StepUntil([&] { return EventCount("GameEvent.ShowSpawnPortal") > 0; }, 60));
    EXPECT_TRUE(cat()->enabled());
    // One portal at the cat, a second at the toast because it is shown.
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 2);
}

TEST_F(ZuriPlayerManagerTest, LeavingPlayDuringTheDelayCancelsTheSpawn) {
    registry->EnterPlayMode(false);
    StepFrames(3);
    registry->ExitPlayMode();
    StepSeconds(1.0);
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 0);
    EXPECT_EQ(EventCount("GameEvent.HideAllSpawnPortal"), 1);
    EXPECT_FALSE(cat()->enabled());
}

TEST_F(ZuriPlayerManagerTest, DirectSpawnsEnterAtOnceWithoutPortals) {
    struct Case {
        const char* name;
        bool checkPoint;
        bool force;
    };
    for (const Case& c : {Case{"check point", true, false}, Case{"forced", false, true}}) {
        SCOPED_TRACE(c.name);
        registry->ExitPlayMode();
        if (c.checkPoint) {
            auto* point = GameObject::Create("Point")->AddComponent<PlayerCheckPoint>();
            point->transform()->SetPosition({9, 1.5f, 0});
            point->PlayerType = PlayerCheckPoint::Type::Zuri;
            point->IsFacingRight = false;
            cat()->CheckPoint = point;
        }
        const int portals = EventCount("GameEvent.ShowSpawnPortal");
        registry->EnterPlayMode(c.force);
        EXPECT_TRUE(cat()->enabled());
        if (c.checkPoint) {
            EXPECT_EQ(cat()->transform()->position(), Vector3(9, 1.5f, 0));
            EXPECT_TRUE(cat()->IsAssembled);
            EXPECT_FALSE(cat()->IsFacingRight);
        }
        StepSeconds(1.0);
        EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), portals);
    }
}

} // namespace
} // namespace engine::testing
