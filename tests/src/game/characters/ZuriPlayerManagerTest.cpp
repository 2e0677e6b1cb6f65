// The player units placed by the level model and the registry that starts and ends play with them.
#include "support/LevelPlay.h"

#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "devtools/DeveloperSettings.h"
#include "devtools/LevelCheat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriAbilitySetting.h"
#include "game/characters/ZuriAbilitySettingManager.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/abilities/KittyCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFreeMove.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ZuriCharacterWallClinging.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/exits/LevelEntranceTube.h"
#include "game/gadgets/players/PlayerUnit.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// Sets up a small level with a cat unit, a toast unit and a floor, and a registry wired to both,
// but does not enter play. Each test starts play itself, so it can first change the units or the
// settings.
class ZuriPlayerManagerTest : public LevelPlayTest {
protected:
    PlayerZuriUnit* catUnit = nullptr;
    PlayerToastUnit* toastUnit = nullptr;
    ZuriPlayerManager* registry = nullptr;

    void SetUp() override {
        LevelPlayTest::SetUp();
        // The cast gives null if the level model built some other kind of unit. The assertions
        // below stop the setup before such a pointer is used.
        catUnit = dynamic_cast<PlayerZuriUnit*>(Place(UnitType::PlayerKitty, GridRect({2, 1}, {2, 1})));
        toastUnit = dynamic_cast<PlayerToastUnit*>(Place(UnitType::PlayerToast, GridRect({6, 1}, {6, 1})));
        ASSERT_NE(catUnit, nullptr);
        ASSERT_NE(toastUnit, nullptr);
        PlaceWall(GridRect({0, 0}, {12, 0}));
        // Linked before the reset: the cat must know its toast after ResetState, which the first
        // test checks.
        catUnit->originPlayerToast = toastUnit->playerToast;
        GameObject* object = GameObject::Create("Players");
        registry = object->AddComponent<ZuriPlayerManager>();
        registry->mainPlayerUnit = catUnit;
        registry->toastPlayerUnit = toastUnit;
        registry->abilityManager = object->AddComponent<ZuriAbilitySettingManager>();
        // Puts both characters at their units and leaves the cat disabled. It stays so until
        // EnterPlayMode brings it in.
        catUnit->ResetState();
        toastUnit->ResetState();
        StepFrames(1);
    }

    // Read through the unit on every call instead of being stored, so a test gets the character
    // the unit holds at that moment.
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
    // The reset also switches the cat off, so a reset alone does not return it to play.
    EXPECT_FALSE(cat()->enabled());
    EXPECT_EQ(cat()->playerToast.Get(), toast());
}

TEST_F(ZuriPlayerManagerTest, StoredAssembleStateTwoIsReadAsSeparate) {
    UnitData record = catUnit->unitData;
    // The record is a copy but its dictionary is held by a shared pointer. A fresh one keeps the
    // writes below away from the data the unit already holds.
    record.intDict = std::make_shared<UnitIntDict>();
    (*record.intDict)[PlayerZuriUnit::ZURI_ASSEMBLED] = 2;
    catUnit->SetUnitData(record);
    // Anything reading the stored value must expect 2 to become 0, while 1 passes through and
    // assembles the cat.
    EXPECT_EQ(catUnit->assembleState, 0);
    (*record.intDict)[PlayerZuriUnit::ZURI_ASSEMBLED] = 1;
    catUnit->SetUnitData(record);
    EXPECT_EQ(catUnit->assembleState, 1);
    EXPECT_TRUE(cat()->IsAssembled);
}

TEST_F(ZuriPlayerManagerTest, WithoutCheckPointThePlayersAppearAfterTheDelayWithPortals) {
    // A hidden toast would get no portal of its own, and the count of two below depends on it.
    toast()->isVisible = true;
    PlayerAnimation* catLook = PlayerAnimation::Of(cat());
    ToastPlayerAnimation* toastLook = ToastPlayerAnimation::Of(toast());
    ASSERT_NE(catLook, nullptr);
    ASSERT_NE(toastLook, nullptr);
    registry->EnterPlayMode(false);
    EXPECT_EQ(EventCount("GameEvent.PlayerSetAssembleState"), 1);
    // The assemble state has already been sent, but the cat is still off: only its appearance
    // waits for the delay.
    EXPECT_FALSE(cat()->enabled());
    // Both characters start from nothing and grow to their rest size.
    EXPECT_EQ(catLook->visualTF->localScale(), Vector3::zero());
    EXPECT_EQ(toastLook->stretchTF->localScale(), Vector3::zero());
    StepSeconds(0.25);
    // A quarter of a second is still within the delay. The wait that follows is bounded, so a
    // spawn that never comes fails the test instead of hanging it.
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 0);
    EXPECT_TRUE(StepUntil([&] { return EventCount("GameEvent.ShowSpawnPortal") > 0; }, 60));
    EXPECT_TRUE(cat()->enabled());
    // One portal at the cat, a second at the toast because it is shown.
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 2);
    // Time for the growing to finish. The cat is measured on one transform's x and the toast on
    // another's y, both with a tolerance because they are animated.
    StepSeconds(1.2);
    EXPECT_NEAR(catLook->visualTF->localScale().x, 1.0f, 1e-2f);
    EXPECT_NEAR(toastLook->stretchTF->localScale().y, 1.0f, 1e-2f);
}

TEST_F(ZuriPlayerManagerTest, LeavingPlayDuringTheDelayCancelsTheSpawn) {
    registry->EnterPlayMode(false);
    // Far enough to be in play but still before the spawn, since the test above sees none after a
    // quarter of a second.
    StepFrames(3);
    registry->ExitPlayMode();
    // A whole second for a spawn that was not cancelled to show itself. Leaving play hides the
    // portals once, although none had been shown.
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
    // Two separate reasons to skip the delay: a check point without force, then force without a
    // new check point.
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
        // Events add up over both rounds, so the number from before is kept and only an increase
        // would fail.
        const int portals = EventCount("GameEvent.ShowSpawnPortal");
        registry->EnterPlayMode(c.force);
        // No frame has been stepped since the call, so the cat is on within EnterPlayMode itself.
        EXPECT_TRUE(cat()->enabled());
        if (c.checkPoint) {
            EXPECT_EQ(cat()->transform()->position(), Vector3(9, 1.5f, 0));
            // The point's type Zuri brings the cat in assembled, and it takes the point's facing
            // along with its position.
            EXPECT_TRUE(cat()->IsAssembled);
            EXPECT_FALSE(cat()->IsFacingRight);
        }
        StepSeconds(1.0);
        EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), portals);
    }
}

TEST_F(ZuriPlayerManagerTest, AnEntranceTubeStartsTheCatThereAtOnce) {
    GameObject* tubeObject = GameObject::Create("Entrance Tube");
    auto* tube = tubeObject->AddComponent<LevelEntranceTube>();
    // The tube is never handed to the registry; being marked as an entrance and present in the
    // scene is enough for it to be used.
    tube->IsEntrance = true;
    tubeObject->transform()->SetPosition({7, 3, 0});
    // Not forced, so it is the tube alone that makes this start a direct one.
    registry->EnterPlayMode(false);
    EXPECT_TRUE(cat()->enabled()) << "direct: no delay";
    EXPECT_EQ(cat()->transform()->position(), Vector3(7, 3, 0));
    StepSeconds(1.0);
    EXPECT_EQ(EventCount("GameEvent.ShowSpawnPortal"), 0);
}

TEST_F(ZuriPlayerManagerTest, AssembleStateIsSentOnEnterAndOnExit) {
    catUnit->assembleState = 1;
    // The field only takes effect on the character through a reset, so this must come before play
    // is entered.
    catUnit->ResetState();
    registry->EnterPlayMode(true);
    registry->ExitPlayMode();
    std::vector<std::string> sent;
    for (const EventRecord& record : events())
        if (record.name == "GameEvent.PlayerSetAssembleState")
            sent.push_back(record.args);
    ASSERT_GE(sent.size(), 2u);
    // Only the last two are compared, because the setup may already have sent others. They belong
    // to the entry and the exit just made.
    EXPECT_EQ(sent[sent.size() - 2], "true");
    EXPECT_EQ(sent.back(), "true");
    EXPECT_EQ(EventCount("GameEvent.HideAllSpawnPortal"), 1);
}

TEST_F(ZuriPlayerManagerTest, OnlyThePlayersCatTakesTheWalkSpeedsOfTheSettings) {
    // A cat that belongs to no unit of the registry, to show that settings are not spread to every
    // cat in the scene.
    PlayerZuri* copy = SpawnCat(Vector3(5, 2, 0), "Characters/Copy Cat");
    StepFrames(1);
    ASSERT_FALSE(copy->IsPlayer());
    // Kept from before play starts, so the comparison does not depend on the value the copy came
    // with.
    const float copyWalk = copy->horizontalMovement()->WalkSpeed;
    auto setting = std::make_shared<ZuriAbilitySetting>();
    setting->data.zuriWalkSpeed = 30;
    setting->data.kittyWalkSpeed = 15;
    registry->abilityManager->currentSetting = setting;
    registry->EnterPlayMode(true);
    EXPECT_EQ(cat()->horizontalMovement()->WalkSpeed, 15) << "separate";
    EXPECT_EQ(copy->horizontalMovement()->WalkSpeed, copyWalk);
    // Assembling switches from the separate to the assembled speed at once, 15 to 30, without
    // entering play again.
    cat()->TryAssemble(toast());
    EXPECT_EQ(cat()->horizontalMovement()->WalkSpeed, 30) << "assembled";
}

TEST_F(ZuriPlayerManagerTest, TheToastTakesItsJumpChargeClingAndLaunchSettings) {
    auto setting = std::make_shared<ZuriAbilitySetting>();
    // Refers into the shared setting and does not copy it, so the changes made further down reach
    // the registry's setting too. They are applied at the next entry into play.
    ZuriAbilitySettingData& d = setting->data;
    d.toastJumpForce = {11, 5};
    d.toastLaunchUpForce = {0, 12};
    d.jumpChargeCD = 0.3f;
    d.jumpChargeMaxDistance = 9;
    d.jumpChargeMaxTime = 2;
    // Runs from 0 at the start to 0.5 at 1, so evaluating it at 1 tells whether this curve
    // arrived.
    d.jumpChargeCurve = AnimationCurve{{0, 0, 0, 0}, {1, 0.5f, 0, 0}};
    d.toastWallClingingSlowFactor = 0.7f;
    d.toastSpeedLaunchDuration = 3;
    registry->abilityManager->currentSetting = setting;
    registry->EnterPlayMode(true);
    auto* jump = toast()->FindAbility<ToastCharacterFlipJump>();
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->JumpForce, Vector2(11, 5));
    EXPECT_EQ(jump->LaunchForce, Vector2(0, 12));
    EXPECT_FLOAT_EQ(jump->jumpChargeCD, 0.3f);
    EXPECT_FLOAT_EQ(jump->jumpChargeMaxDistance, 9);
    EXPECT_FLOAT_EQ(jump->jumpChargeMaxTime, 2);
    EXPECT_FLOAT_EQ(jump->jumpChargeCurve.Evaluate(1), 0.5f);
    EXPECT_FLOAT_EQ(toast()->FindAbility<ZuriCharacterWallClinging>()->WallClingingSlowFactor, 0.7f);
    EXPECT_FLOAT_EQ(toast()->FindAbility<ToastCharacterSpeedlaunch>()->LaunchDuration, 3);

    // A setting without a curve leaves the ability's curve as it is.
    registry->ExitPlayMode();
    // The charge time is changed along with removing the curve. Its new value proves that the
    // second entry applied the settings, so the curve still giving 0.5 was really left alone.
    d.jumpChargeCurve.reset();
    d.jumpChargeCD = 0.25f;
    registry->EnterPlayMode(true);
    EXPECT_FLOAT_EQ(jump->jumpChargeCD, 0.25f);
    EXPECT_FLOAT_EQ(jump->jumpChargeCurve.Evaluate(1), 0.5f);
}

TEST_F(ZuriPlayerManagerTest, TheStoredCheatFlagSwitchesBothFreeMovesOnAndOff) {
    auto freeMoves = [&] {
        // The argument true includes inactive objects; both free moves start switched off and
        // would otherwise not be found.
        auto* kitty = catUnit->GetComponentInChildren<KittyCharacterFreeMove>(true);
        auto* toasty = toastUnit->GetComponentInChildren<ToastCharacterFreeMove>(true);
        EXPECT_NE(kitty, nullptr);
        EXPECT_NE(toasty, nullptr);
        return std::pair{kitty, toasty};
    };
    auto [kitty, toasty] = freeMoves();
    // The lambda returns a value, so it can't use assertions that end the test. The pointers are
    // checked again here before they are used.
    ASSERT_TRUE(kitty && toasty);
    EXPECT_FALSE(kitty->gameObject()->activeSelf());
    EXPECT_FALSE(toasty->gameObject()->activeSelf());
    LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, true);
    EXPECT_EQ(CountLogs("Zuri free move: True", LogLevel::Info), 1);
    EXPECT_TRUE(kitty->gameObject()->activeSelf());
    EXPECT_TRUE(toasty->gameObject()->activeSelf());
    // The node was inactive when the cat looked up its abilities, so switching it on is not
    // enough: the lookup has to find it afterwards as well.
    EXPECT_EQ(cat()->FindAbility<KittyCharacterFreeMove>(), kitty) << "the cat cached it again";
    EXPECT_EQ(toast()->FindAbility<ToastCharacterFreeMove>(), toasty);
    // A registry that starts later reads the stored flag itself.
    registry->LoadCheating();
    EXPECT_TRUE(kitty->gameObject()->activeSelf());
    LevelCheat::SetCheatState(DeveloperSettings::Get().developerCode, false);
    EXPECT_FALSE(kitty->gameObject()->activeSelf());
    EXPECT_FALSE(toasty->gameObject()->activeSelf());
}

TEST_F(ZuriPlayerManagerTest, TheToastUnitRegistersItsToastAsAContainerAndUnregistersWhenDestroyed) {
    // Already sent by the placing in the setup, without play being entered.
    EXPECT_EQ(EventCount("GameEvent.ToastContainerRegister"), 1);
    EXPECT_EQ(EventCount("GameEvent.ToastContainerUnregister"), 0);
    // Destroyed at once and not at the end of a frame, so the event can be checked on the next
    // line.
    GameObject::DestroyImmediate(toastUnit->gameObject());
    EXPECT_EQ(EventCount("GameEvent.ToastContainerUnregister"), 1);
}

TEST_F(ZuriPlayerManagerTest, AfterADeathTheResetAndThePlayEntryBringTheCatBackAtItsUnit) {
    registry->EnterPlayMode(true);
    // Moved away before dying, so that being back at the unit afterwards is the work of the reset
    // and the entry.
    cat()->transform()->SetPosition({9, 5, 0});
    cat()->Kill();
    EXPECT_EQ(cat()->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
    // The level flow's respawn: every unit reset, then entered again.
    catUnit->ResetState();
    toastUnit->ResetState();
    // Forced, so that the cat is in play at once and the checks need no wait for the spawn delay.
    registry->EnterPlayMode(true);
    StepFrames(1);
    EXPECT_NE(cat()->ConditionState.CurrentState, platformer::CharacterConditions::Dead);
    // Back at its unit, less one frame of falling.
    EXPECT_LT(cat()->transform()->localPosition().magnitude(), 0.01f);
    EXPECT_TRUE(cat()->enabled());
    EXPECT_TRUE(toast()->enabled());
}

} // namespace
} // namespace engine::testing
