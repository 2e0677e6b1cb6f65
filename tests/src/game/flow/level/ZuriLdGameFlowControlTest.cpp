/*
 * Drives the level flow through scripted keys and dispatched events and checks what it sends, on
 * which frame, and what it leaves behind. The fixture wires a flow to an input manager, a tool
 * with its layer grid, a pixel camera and two player units, then records bus events with their
 * frame number in one list and unit hooks in another. A death or reset runs as a sequence: loading
 * flag up, an optional wait, blur out, resets, one frame, enters and the respawn event, then the
 * flag comes down. Delays are counted in steps of 1/64 s.
 */
#include "game/flow/level/ZuriLdGameFlowControl.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/PixelCamera.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/events/BusObserver.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/services/LogConsole.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterMeow.h"
#include "game/flow/level/PixelCameraControl.h"
#include "game/gadgets/ICollectibleUnit.h"
#include "game/gadgets/exits/ExitPortal.h"
#include "game/gadgets/exits/LevelEntranceTube.h"
#include "game/services/GameProgress.h"
#include "game/services/LdInputManager.h"
#include "game/ui/menus/InGameUIManager.h"
#include "src/Vesk.LD.Runtime/model/ModelTestSupport.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using engine::GameObject;

namespace {

// Records its state hooks into the fixture's log.
class ProbeUnit : public Unit, public ICollectibleUnit {
public:
    // Borrowed from the fixture and dereferenced unchecked by the hooks, so it has to be set
    // before the flow can reach the unit; AddUnit does this.
    std::vector<std::string>* log = nullptr;
    bool collected = false;
    void ResetState() override { log->push_back("reset " + gameObject()->name); }
    void EnterPlayState() override { log->push_back("enter " + gameObject()->name); }
    bool IsCollected() const override { return collected; }
};

constexpr const char* kCatalogue = R"({
  "prefabList": [
    {"type": "Wall", "layer": "Wall"},
    {"type": "Collectible", "layer": "Base"},
    {"type": "ExitPortal", "layer": "Base", "prefab": "Units/Exit Portal"},
    {"type": "LevelEntranceTube", "layer": "Base", "prefab": "Units/Level Entrance Tube"},
    {"type": "PlayerKitty", "layer": "Player"},
    {"type": "PlayerToast", "layer": "Player"}
  ],
  "unitLayerOrderList": ["Wall", "Base", "Player"],
  "unitCollisionList": []
})";

class ZuriLdGameFlowControlTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        model_test::UseCatalogue(kCatalogue);
        GameLauncher::GameMode = GameMode::PlayLevel;
        input = GameObject::Create("Input")->AddComponent<ZuriInputManager>();
        GameObject* root = GameObject::Create("Ld Tool");
        tool = root->AddComponent<LdToolControl>();
        layers = GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
        tool->layerManager = layers;
        layers->tool = tool;
        GameObject* pixelObject = GameObject::Create("Pixel Camera");
        pixel = pixelObject->AddComponent<PixelCamera>();
        camera = pixelObject->AddComponent<PixelCameraControl>();
        camera->pixelCamera = pixel;
        camera->SetPixelHeight(324);
        flow = GameObject::Create("Level Flow")->AddComponent<ZuriLdGameFlowControl>();
        flow->tool = tool;
        flow->pixelCameraControl = camera;
        flow->input = input;
        // These two stay off the grid; the flow reaches them through its own fields, which is how
        // their resets still show up in the log.
        flow->mainPlayerUnit = AddUnit("Cat", UnitType::PlayerKitty, 1, false);
        flow->toastPlayerUnit = AddUnit("Toast", UnitType::PlayerToast, 2, false);
        // A meow ability without a cat: its meows are only the KittyMeow events.
        flow->meowAbility = GameObject::Create("Meow")->AddComponent<KittyCharacterMeow>();
        // Each line is the absolute frame, the event name and any arguments, such as "135
        // GameEvent.KittyMeow". FrameOf and the restart test parse the number before the first
        // space, so that layout must stay.
        observer_ = engine::BusObserver::Add([this](engine::EventKey event, const engine::EventArgs& args) {
            std::string line = std::to_string(engine::Time::frameCount()) + " " + event.ToString();
            const std::string rest = engine::BusObserver::FormatArgs(args);
            if (!rest.empty())
                line += " " + rest;
            events.push_back(line);
        });
    }
    void TearDown() override {
        // The observer captured this fixture, so it must be gone before the fixture is.
        engine::BusObserver::Remove(observer_);
        EngineTest::TearDown();
    }
    ProbeUnit* AddUnit(const std::string& name, UnitType type, int x, bool grid = true) {
        auto* unit = GameObject::Create(name)->AddComponent<ProbeUnit>();
        unit->type = type;
        unit->log = &log;
        // Uids follow from x (5 gives 105), so units of one test need different x values to be
        // told apart; Cat and Toast hold 101 and 102.
        unit->unitData.uid = 100 + x;
        unit->unitData.type = type;
        unit->unitData.gridRect = GridRect(x, 0);
        if (grid)
            layers->SetUnit(unit);
        return unit;
    }
    // The frame of the first event line with that name, -1 when none.
    int64_t FrameOf(const std::string& name) const {
        // Matches the text anywhere in a line and stops at the first hit, so a list that still
        // holds an earlier event gives the older frame; clear events before timing a repeat.
        for (const std::string& line : events)
            if (line.find(name) != std::string::npos)
                return std::stoll(line.substr(0, line.find(' ')));
        return -1;
    }
    // Also a substring match: "ResetPlayer" counts DelayResetPlayerBegin and
    // DelayResetPlayerCancel too.
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& line : events)
            count += line.find(name) != std::string::npos;
        return count;
    }

    ZuriInputManager* input = nullptr;
    LdToolControl* tool = nullptr;
    LayerGridManager* layers = nullptr;
    PixelCamera* pixel = nullptr;
    PixelCameraControl* camera = nullptr;
    ZuriLdGameFlowControl* flow = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> log;

private:
    int observer_ = 0;
};

TEST_F(ZuriLdGameFlowControlTest, RestartButtonTapHoldAndUnavailable) {
    struct Case {
        const char* name;
        bool available;
        int64_t releaseFrame;
        std::vector<std::string> expected;
    };
    // The key goes down at frame 3; the hold time counts the down frame's own step, so 32 frames
    // later it is 33/64 s, strictly past 0.5 s: one reset, and its release sends nothing more.
    const std::vector<Case> cases{
        {"tap",
         true,
         10,
         {"3 GameEvent.DelayResetPlayerBegin 0.5000", "10 GameEvent.DelayResetPlayerCancel",
          "10 GameEvent.KittyMeow"}},
        {"hold",
         true,
         60,
         {"3 GameEvent.DelayResetPlayerBegin 0.5000", "35 GameEvent.ResetPlayer", "35 GameEvent.KittyMeow"}},
        {"unavailable", false, 60, {"60 GameEvent.KittyMeow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZuriLdGameFlowControl::EnableResetPlayer = c.available;
        const int64_t start = engine::Time::frameCount();
        engine::input::ScriptedInputBackend script;
        // Script frames are absolute, hence the offset by start; the steps below run a little past
        // the release so that what it sends is recorded.
        script.Key(start + 3, "R", true);
        script.Key(start + c.releaseFrame, "R", false);
        events.clear();
        StepFrames(c.releaseFrame + 3);
        std::vector<std::string> relative;
        for (const std::string& line : events) {
            if (line.find("DelayReset") == std::string::npos &&
                line.find("ResetPlayer") == std::string::npos && line.find("KittyMeow") == std::string::npos)
                continue;
            // Frame 135 with start 100 becomes 35, which lets one expected list serve whatever
            // frame the case starts on.
            const int64_t frame = std::stoll(line.substr(0, line.find(' '))) - start;
            relative.push_back(std::to_string(frame) + line.substr(line.find(' ')));
        }
        EXPECT_EQ(relative, c.expected);
        // Let a reset that started run out before the next case.
        StepSeconds(1.0);
        // A restart press does nothing while this flag is up, so it is lowered by hand for the
        // next case.
        GameLauncher::InLoadingState = false;
    }
}

TEST_F(ZuriLdGameFlowControlTest, RestartButtonInTheHubOnlyMeowsAndWhileLoadingDoesNothing) {
    for (GameMode mode : {GameMode::WorldBase, GameMode::PlayLevel}) {
        GameLauncher::GameMode = mode;
        // The hub round runs with the flag down and the play-level round with it up, so the second
        // tests loading rather than the mode.
        GameLauncher::InLoadingState = mode == GameMode::PlayLevel;
        engine::input::ScriptedInputBackend script;
        const int64_t start = engine::Time::frameCount();
        script.Key(start + 2, "R", true);
        // Down for 48 frames, 0.75 s, which is past the 0.5 s hold that would reset in a level.
        script.Key(start + 50, "R", false);
        events.clear();
        StepFrames(55);
        // Zero here rules out the delay events as well, since their names contain this text.
        EXPECT_EQ(Count("ResetPlayer"), 0);
        // The hub's release meows; nothing happens while loading.
        EXPECT_EQ(Count("KittyMeow"), mode == GameMode::WorldBase ? 1 : 0);
    }
}

TEST_F(ZuriLdGameFlowControlTest, KillWaitsBlursResetsThenEntersAndRespawns) {
    ProbeUnit* wall = AddUnit("Wall", UnitType::Wall, 5);
    ProbeUnit* kept = AddUnit("Kept", UnitType::Wall, 7);
    kept->dontResetOnRespawn = true;
    StepFrames(1);
    const int64_t kill = engine::Time::frameCount();
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    EXPECT_TRUE(GameLauncher::InLoadingState);
    // A second kill while the first holds the flag is not sent by the characters; a reset press is
    // ignored meanwhile.
    int pixelAtRespawn = 0;
    int64_t respawnFrame = -1;
    std::vector<int> heights;
    // The bound ends the loop if no respawn comes; respawnFrame is then still -1 and the timing
    // check fails.
    while (respawnFrame < 0 && engine::Time::frameCount() < kill + 400) {
        StepFrames(1);
        heights.push_back(pixel->PixelHeight);
        if (FrameOf("RespawnPlayer") >= 0) {
            respawnFrame = FrameOf("RespawnPlayer");
            pixelAtRespawn = pixel->PixelHeight;
        }
    }
    // 1.5 s is 96 frames; the blur waits its nominal 0.3 s; the resets, one frame, the enters.
    EXPECT_EQ(respawnFrame - kill, 96 + 20 + 1);
    // 0.3 s is 19.2 steps and so takes 20 frames, by which time the height has reached its floor
    // of 10.
    EXPECT_EQ(pixelAtRespawn, 10);
    // The blur starts in the frame the 1.5 s end.
    EXPECT_EQ(heights[94], 324);
    // heights[0] is taken one frame after the kill, so index 94 is frame 95 and index 95 is frame
    // 96, where the 1.5 s end.
    EXPECT_LT(heights[95], 324);
    // All resets come before the first enter, and in both rounds the grid unit precedes the two
    // players; Kept appears in neither.
    EXPECT_EQ(log, (std::vector<std::string>{"reset Wall", "reset Cat", "reset Toast", "enter Wall",
                                             "enter Cat", "enter Toast"}));
    (void)wall;
    EXPECT_TRUE(GameLauncher::InLoadingState);
    StepFrames(2);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    // The blur in starts at 10 and is back at the chosen height 0.3 s later; the control's height
    // never changed.
    StepSeconds(0.35);
    EXPECT_EQ(pixel->PixelHeight, 324);
    EXPECT_EQ(camera->currentPixelHeight, 324);
}

TEST_F(ZuriLdGameFlowControlTest, ResetHidesTheDialogSkipsTheDelayAndKeepsInputOffInTheMenu) {
    // With the settings menu open, the respawn must not turn input detection back on.
    InGameUIManager::IsInSettings = true;
    StepFrames(1);
    const int64_t reset = engine::Time::frameCount();
    GameUtil::Dispatch(nullptr, GameEvent::ResetPlayer);
    EXPECT_EQ(FrameOf("HideDialog"), reset);
    // ASSERT, because FrameOf would give -1 below and the difference would mean nothing.
    ASSERT_TRUE(StepUntil([&] { return FrameOf("RespawnPlayer") >= 0; }, 100));
    // 21 frames against the 117 of a kill: the 96 frames of waiting are left out.
    EXPECT_EQ(FrameOf("RespawnPlayer") - reset, 20 + 1);
    EXPECT_FALSE(input->InputDetectionActive);
}

TEST_F(ZuriLdGameFlowControlTest, ExitPlayLevelDuringARespawnClearsItsFlagAndSharpensThePicture) {
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    StepFrames(1);
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    // Past the 96-frame wait and five frames into the blur, which needs 20, so the height is
    // between 324 and 10.
    StepFrames(96 + 5);
    EXPECT_LT(pixel->PixelHeight, 324);
    GameUtil::Dispatch(nullptr, LDEvent::ExitPlayLevel);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_FALSE(flow->holdsLoadingFlag());
    // No frame is stepped after the exit event, so the height has to jump back rather than blur
    // in.
    EXPECT_EQ(pixel->PixelHeight, 324);
    StepSeconds(1.0);
    EXPECT_EQ(Count("RespawnPlayer"), 0);
    EXPECT_TRUE(log.empty());
}

// A level that goes without the loading screen (a boss's reload) while its respawn runs gives the
// flag back, and the play maps its input manager turned off; the next scene is not left deaf.
TEST_F(ZuriLdGameFlowControlTest, ALevelRemovedDuringARespawnGivesBackTheLoadingFlagAndThePlayMaps) {
    StepFrames(1);
    GameUtil::Dispatch(nullptr, GameEvent::KillPlayer);
    StepFrames(10);
    ASSERT_TRUE(GameLauncher::InLoadingState);
    ASSERT_FALSE(input->InputDetectionActive);
    engine::input::InputPlayer& player = engine::input::InputMapping::Get().GetPlayer(0);
    ASSERT_FALSE(player.MapsEnabled(VeInputManager::INPUT_MAP));
    engine::Destroy(flow->gameObject());
    engine::Destroy(input->gameObject());
    // engine::Destroy is followed by a step so that the objects are really gone when the flag and
    // maps are read.
    StepFrames(1);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_TRUE(player.MapsEnabled(VeInputManager::INPUT_MAP));
    // The cut-short respawn does not come back.
    StepSeconds(2.0);
    EXPECT_EQ(Count("RespawnPlayer"), 0);
}

TEST_F(ZuriLdGameFlowControlTest, CollectibleNoticeCountsTakenOfTotal) {
    struct Case {
        int total;
        int taken;
        const char* notice;
    };
    for (const Case& c :
         {Case{3, 2, "You collected 2/3"}, Case{2, 0, "You collected 0/2"}, Case{0, 0, nullptr}}) {
        std::vector<ProbeUnit*> units;
        for (int i = 0; i < c.total; ++i) {
            units.push_back(AddUnit("Collectible", UnitType::Collectible, 20 + i));
            // With total 3 and taken 2, units 0 and 1 are collected and unit 2 is not, giving 2/3.
            // No collectibles at all gives no notice instead of 0/0.
            units.back()->collected = i < c.taken;
        }
        engine::PlayTrace::OpenMemory();
        GameObject::Create("Notifications")->AddComponent<TextNotification>();
        flow->CheckCollectible();
        engine::PlayTrace::Close();
        std::vector<std::string> notices;
        for (const std::string& line : engine::PlayTrace::Lines())
            if (line.find("notice") != std::string::npos)
                notices.push_back(line);
        if (c.notice)
            EXPECT_EQ(notices, (std::vector<std::string>{"0 notice \"" + std::string(c.notice) + "\""}));
        else
            EXPECT_TRUE(notices.empty());
        for (ProbeUnit* unit : units) {
            // The next case counts the grid again and uses the same cells from x 20, so this
            // case's units must leave both grid and scene.
            layers->RemoveUnit(unit);
            engine::DestroyImmediate(unit->gameObject());
        }
    }
}

TEST_F(ZuriLdGameFlowControlTest, ExitsByModeAndTheRollerOnlyInPlayLevel) {
    struct Case {
        GameMode mode;
        bool toBranch;
        std::string expected;
    };
    for (const Case& c : {Case{GameMode::LdPlayLevel, false, "LDEvent.ExitPlayLevel"},
                          Case{GameMode::MdPlayLevel, true, "MDEvent.ExitPlayLevel true"},
                          Case{GameMode::CartPlay, false, "LDEvent.PlayNextCartLevel"}}) {
        GameLauncher::GameMode = c.mode;
        events.clear();
        flow->PostExitLevelAction(c.toBranch);
        // ASSERT guards the events[0] read that follows and also proves that one event goes out,
        // not several.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_NE(events[0].find(c.expected), std::string::npos) << events[0];
    }
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    GameUtil::Dispatch(nullptr, GameEvent::TriggerTargetEvent, std::string("enter roller 1"));
    // An empty path here means the roller event started no scene load in LdPlayLevel.
    EXPECT_TRUE(LoadingManager::LoadingScenePath.empty());
}

TEST_F(ZuriLdGameFlowControlTest, ContainerInitResetsEveryFlaggedUnitBeforeAnyReentersPlay) {
    ProbeUnit* a = AddUnit("A", UnitType::Wall, 5);
    ProbeUnit* b = AddUnit("B", UnitType::Wall, 6);
    AddUnit("C", UnitType::Wall, 7);
    a->reloadWhenContaineInit = true;
    b->reloadWhenContaineInit = true;
    GameUtil::Dispatch(nullptr, GameEvent::ContainerFlowInit);
    // C lacks the flag and stays out. A unit that enters play can count on the other flagged ones
    // being reset already.
    EXPECT_EQ(log, (std::vector<std::string>{"reset A", "reset B", "enter A", "enter B"}));
}

} // namespace

namespace {

TEST_F(ZuriLdGameFlowControlTest, PortalAndTubeExitsRunTheirTimelinesThenLeaveByMode) {
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    GameObject* portalObject = engine::Instantiate(*UnitSettings::GetPrefab(UnitType::ExitPortal));
    auto* portal = portalObject->GetComponentInChildren<ExitPortal>();
    StepFrames(1);
    const int64_t enter = engine::Time::frameCount();
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterExitPortal, portal);
    EXPECT_TRUE(ZuriLdGameFlowControl::IsPlayerExiting);
    // Switched off within the dispatch, before a frame passes, so this collider cannot report a
    // second entry.
    EXPECT_FALSE(portal->mainCollider->enabled());
    ASSERT_TRUE(StepUntil([&] { return FrameOf("LDEvent.ExitPlayLevel") >= 0; }, 200));
    // 0.5 s, the sound, 0.5 s, the cat's 0.4 s shrink, then the portal's 0.15 s.
    EXPECT_EQ(FrameOf("LDEvent.ExitPlayLevel") - enter, 32 + 32 + 26 + 10);
    // Partial steps round up: 0.4 s is 25.6, so 26 frames, and 0.15 s is 9.6, so 10, for 100 in
    // total. At the end the portal has shrunk to nothing.
    EXPECT_NEAR(portal->transform()->localScale().x, 0.0f, 1e-4f);

    GameObject* tubeObject = engine::Instantiate(*UnitSettings::GetPrefab(UnitType::LevelEntranceTube));
    ZuriLdGameFlowControl::IsPlayerExiting = false;
    // The portal's exit event is still listed, and FrameOf returns the first match.
    events.clear();
    const int64_t suck = engine::Time::frameCount();
    GameUtil::Dispatch(nullptr, GameEvent::PlayerEnterEntranceTube,
                       tubeObject->GetComponent<LevelEntranceTube>());
    EXPECT_FALSE(ZuriLdGameFlowControl::IsPlayerExiting);
    ASSERT_TRUE(StepUntil([&] { return FrameOf("LDEvent.ExitPlayLevel") >= 0; }, 100));
    // The tube waits 0.5 s, 32 frames, and does not raise IsPlayerExiting on entry as the portal
    // does.
    EXPECT_EQ(FrameOf("LDEvent.ExitPlayLevel") - suck, 32);
}

} // namespace

namespace {

TEST_F(ZuriLdGameFlowControlTest, EnterPlayLeavesAnEditorPlayTestUnlessTheConsoleWindowIsShown) {
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    flow->ldInput = GameObject::Create("Ld Input")->AddComponent<LdInputManager>();
    // The console existing is not enough to block the exit; the first round runs with it present
    // but not shown.
    engine::LogConsole::SetExists(true);
    for (bool shown : {false, true}) {
        if (shown)
            engine::LogConsole::NotifyShown();
        engine::input::ScriptedInputBackend script;
        const int64_t start = engine::Time::frameCount();
        script.Key(start + 2, "F5", true);
        script.Key(start + 4, "F5", false);
        events.clear();
        StepFrames(6);
        EXPECT_EQ(Count("LDEvent.ExitPlayLevel"), shown ? 0 : 1) << shown;
    }
}

} // namespace
