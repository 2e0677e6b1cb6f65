/*
 * Drives a pause menu built on a canvas through simulated presses, direct calls and stepped
 * frames, then checks what is shown, selected, loaded and counted. The fixture installs a
 * two-level world, builds the menu and adds a probe that counts skip events. Results are read from
 * the menu's own objects, the recorded scene loads, the probe and the GameStats counters. Closing
 * is animated, so time has to be stepped after a close before the menu counts as closed.
 */
#include "src/game/services/ProgressFixture.h"

#include "game/ui/menus/InGameUIManager.h"
#include "game/ui/menus/PauseMenuPart.h"
#include "game/ui/settings/MainSettingPanel.h"
#include "game/ui/settings/rows/SEButton.h"

#include "Drumel.Common/GameEvent.h"
#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "Vesk.LD.Runtime/model/HintObject.h"
#include "game/flow/level/LevelSceneSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "support/UiDriver.h"

using namespace engine;
using namespace progresstest;

namespace {

class SkipProbe final : public engine::EventListener {
public:
    int skips = 0;
    void OnSkip() { ++skips; }

protected:
    const engine::ListenerTable& Listeners() const override {
        // The table is a function-local static, built on the first call and shared by later ones,
        // so the returned reference stays valid.
        static const engine::ListenerTable table{
            engine::On<&SkipProbe::OnSkip>("OnSkip", {GameEvent::SkipLevel}),
        };
        return table;
    }
};

// The pause menu on a canvas, in world W01 at L01 (whose next node is L02).
class PauseMenuTest : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        // L01 names L02 as its next node, which is why the skip test expects a load of "Scene
        // L02|whole".
        InstallWorlds(
            {{"W01", World("W01", "", {Node("L01", true, "L02", {"L02"}), Node("L02", true, "")})}});
        GameProgress::SetCurrentWorld("W01");
        GameProgress::SetCurrentLevel("L01");
        // The recorder is reached through a static call, not owned by the fixture, so it is
        // emptied here; the skip tests compare the complete list of loads.
        RecordingLoadingManager::Loads().clear();
        // The driver receives a callback that steps one frame, so it can advance the game by
        // itself while it simulates a press.
        driver_ = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        GameObject* canvas = engine::testing::UiDriver::MakeCanvas();
        menu_ = PauseMenuPart::Build(canvas, LevelSceneSettings{});
        probe_ = GameObject::Create("Probe")->AddComponent<SkipProbe>();
        SetMouse({1270, 710});
        StepFrames(1);
    }
    // Makes a room, with one hint on a child object if asked, and sets it as the menu's current
    // room. Call it before ShowMenu, which picks the entries to offer.
    CameraBounds* Room(bool withHint) {
        GameObject* object = GameObject::Create("Room");
        auto* room = object->AddComponent<CameraBounds>();
        if (withHint)
            room->hintObjects.push_back(
                GameObject::Create("Hint", object->transform())->AddComponent<HintObject>());
        menu_->currentBounds = room;
        return room;
    }
    // Reads the entry's own flag and not that of its parents, so it says which entries were
    // chosen.
    bool Shown(const Ref<SEButton>& entry) const { return entry->gameObject()->activeSelf(); }

    InGameUIManager* menu_ = nullptr;
    SkipProbe* probe_ = nullptr;
    std::unique_ptr<engine::testing::UiDriver> driver_;
};

TEST_F(PauseMenuTest, PauseOpensAndClosesAndCancelClosesInUnscaledTime) {
    EXPECT_FALSE(menu_->menuOpen());
    driver_->Press("UI Start");
    EXPECT_TRUE(menu_->menuOpen());
    EXPECT_TRUE(InGameUIManager::IsInSettings);
    EXPECT_EQ(driver_->SelectedName(), "Resume");
    driver_->Press("UI Start");
    // The slide-out ends 0.2 s later, although game time is stopped.
    EXPECT_TRUE(menu_->menuOpen());
    // 0.25 s leaves a margin over the 0.2 s slide-out, so the check does not hang on the exact
    // frame on which it ends.
    StepSeconds(0.25);
    EXPECT_FALSE(menu_->menuOpen());
    EXPECT_FALSE(InGameUIManager::IsInSettings);
    driver_->Press("UI Start");
    ASSERT_TRUE(menu_->menuOpen());
    driver_->Press("UI Cancel");
    StepSeconds(0.25);
    EXPECT_FALSE(menu_->menuOpen());
}

TEST_F(PauseMenuTest, PauseIsIgnoredWhileTheSettingsAreOpenOrInputIsNotListenedTo) {
    // This flag is static and outlives the menu, so it must be true again before the next press
    // can open anything.
    InGameUIManager::ListenToInput = false;
    driver_->Press("UI Start");
    EXPECT_FALSE(menu_->menuOpen());
    InGameUIManager::ListenToInput = true;
    driver_->Press("UI Start");
    menu_->OpenSettings();
    StepFrames(5);
    ASSERT_TRUE(menu_->settingGO->activeSelf());
    driver_->Press("UI Start");
    EXPECT_TRUE(menu_->menuOpen());
    // The settings screen takes the cancel itself and the menu takes it back.
    driver_->Press("UI Cancel");
    // 0.5 s is well past the 0.2 s slide-out, so the menu still being open also shows that the
    // pause press above started no close.
    StepSeconds(0.5);
    EXPECT_FALSE(menu_->settingGO->activeSelf());
    EXPECT_TRUE(menu_->menuOpen());
    EXPECT_EQ(driver_->SelectedName(), "Settings");
}

TEST_F(PauseMenuTest, HintsComeFirstThenTheWaitThenTheSkipAfterSixtySeconds) {
    menu_->shouldPauseTime = false;
    CameraBounds* room = Room(true);
    menu_->ShowMenu();
    EXPECT_TRUE(Shown(menu_->showHintMenu));
    EXPECT_FALSE(Shown(menu_->skipLevelWaitMenu));
    EXPECT_FALSE(Shown(menu_->skipLevelMenu));
    // The counter is static and may already hold a value, so the test compares the difference and
    // not an absolute number.
    const int hints = GameStats::UseHintTimes;
    menu_->ShowHints();
    EXPECT_EQ(GameStats::UseHintTimes, hints + 1);
    EXPECT_TRUE(room->showingHints);
    StepSeconds(0.3);
    EXPECT_FALSE(menu_->menuOpen());
    menu_->ShowMenu();
    EXPECT_FALSE(Shown(menu_->showHintMenu));
    EXPECT_TRUE(Shown(menu_->skipLevelWaitMenu));
    EXPECT_FALSE(Shown(menu_->skipLevelMenu));
    menu_->HideMenu();
    // Half a second over the sixty-second wait. The menu is closed meanwhile, and the next
    // ShowMenu chooses between the wait and skip entries afresh.
    StepSeconds(60.5);
    menu_->ShowMenu();
    EXPECT_FALSE(Shown(menu_->skipLevelWaitMenu));
    EXPECT_TRUE(Shown(menu_->skipLevelMenu));
}

TEST_F(PauseMenuTest, ForcedSkipIsOfferedWithoutChecks) {
    menu_->checkSkipLevels = false;
    menu_->forceSkipLevels = true;
    menu_->ShowMenu();
    EXPECT_TRUE(Shown(menu_->skipLevelMenu));
    EXPECT_FALSE(Shown(menu_->showHintMenu));
    EXPECT_FALSE(Shown(menu_->skipLevelWaitMenu));
}

TEST_F(PauseMenuTest, ASecondSubmitOnSkipStartsNoSecondLoadAndCountsOnce) {
    menu_->forceSkipLevels = true;
    menu_->checkSkipLevels = false;
    driver_->Press("UI Start");
    ui::EventSystem& events = ui::EventSystem::Get();
    events.SetSelectedGameObject(menu_->skipLevelMenu->gameObject());
    StepFrames(1);
    const int skips = GameStats::UseSkipTimes;
    driver_->Press("UI Submit");
    driver_->Press("UI Submit");
    // Two submits and this direct call make three requests in all, which must still give one load,
    // one count and one event.
    menu_->SkipLevel();
    EXPECT_EQ(loads(), std::vector<std::string>{"Scene L02|whole"});
    EXPECT_EQ(GameStats::UseSkipTimes, skips + 1);
    EXPECT_EQ(probe_->skips, 1);
    StepSeconds(0.3);
    EXPECT_FALSE(menu_->menuOpen());
}

TEST_F(PauseMenuTest, SkipWithoutPlayingTheNextLevelOnlySendsTheEvents) {
    // Only the load depends on this flag; the probe still receives its one skip event.
    menu_->playNextLevelOnSkip = false;
    menu_->SkipLevel();
    EXPECT_TRUE(loads().empty());
    EXPECT_EQ(probe_->skips, 1);
}

TEST_F(PauseMenuTest, TheRestartFillRisesFallsAndEmptiesOnRespawn) {
    auto* fill = menu_->resetButtonFill.Get();
    engine::Dispatch(nullptr, GameEvent::DelayResetPlayerBegin, 0.5f);
    // An even rise would stand at 0.3 / 0.5 = 0.6 here; the wide bounds below do not insist on an
    // exact curve.
    StepSeconds(0.3);
    const float risen = fill->fillAmount;
    EXPECT_GT(risen, 0.4f);
    EXPECT_LT(risen, 1.0f);
    engine::Dispatch(nullptr, GameEvent::DelayResetPlayerCancel);
    // The two checks enclose the end of the fall: still above zero after 0.1 s, empty after 0.21
    // s.
    StepSeconds(0.1);
    EXPECT_GT(fill->fillAmount, 0);
    EXPECT_LT(fill->fillAmount, risen);
    StepSeconds(0.11);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    engine::Dispatch(nullptr, GameEvent::DelayResetPlayerBegin, 0.5f);
    StepSeconds(0.2);
    engine::Dispatch(nullptr, GameEvent::RespawnPlayer);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
    // Another 0.5 s is as long as the whole rise, so a fill that was still running after the
    // respawn would show here.
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

} // namespace
