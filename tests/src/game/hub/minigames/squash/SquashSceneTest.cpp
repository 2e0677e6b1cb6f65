// The shipped squash scene as the program builds it: the pair enters play once, by the game's flow;
// the jump starts the round and the ball moves; a death brings no respawn under the panel; the pause
// menu's restart reloads the scene once; and scene data that the game refuses leaves the scene out.

#include "src/game/hub/minigames/squash/SquashLevel.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/frame/MiniGameCheckStart.h"
#include "game/hub/minigames/squash/MgSquashBall.h"
#include "game/hub/minigames/squash/MiniGameFlowZuriSquash.h"
#include "support/LevelPlay.h"
#include "support/UiDriver.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Plays the shipped court from its committed folder and judges it by what comes out: events
// counted, log lines, and the path handed to the loading screen. Open() loads the level, lets it
// run and finds the flow and the ball in the live scene; the tests then drive them with scripted
// keys, dispatched events or pointer input. Both pointers belong to the scene Open() loaded, so
// they have to be fetched again after each new set-up. The last test plays nothing and only scans
// a folder of data.
const fs::path kSceneFolder = fs::path(ZURI_SOURCE_DIR) / "content/levels/MiniGames/Zuri Squash";

class SquashSceneTest : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        GadgetTemplates::Install();
        MiniGames::Register();
        // Restart and exit both open the loading screen. An empty scene is enough here, since the
        // tests read only the log line and LoadingScenePath.
        RegisterScene(LoadingManager::LOADING_SCREEN, [](engine::Scene&) {});
    }
    void Open() {
        LoadLevelFile(kSceneFolder / "main.zlv", true);
        // These frames take the scene through its start: the first test expects the pair's enter
        // to be over and the flow to be ready straight after Open().
        StepFrames(60);
        flow = engine::GameObject::FindObjectOfType<MiniGameFlowZuriSquash>();
        ball = engine::GameObject::FindObjectOfType<MgSquashBall>();
        ASSERT_TRUE(flow && ball);
    }
    MiniGameFlowZuriSquash* flow = nullptr;
    MgSquashBall* ball = nullptr;
};

TEST_F(SquashSceneTest, ThePairEntersPlayOnceAndTheJumpStartsTheBall) {
    // The value is static and outlives a scene. It is set before the load so that a change made by
    // the flow would show below.
    MiniGameCheckStart::UseDirectionalJump = true;
    Open();
    // One enter: both units announce their assemble state once.
    EXPECT_EQ(EventCount("GameEvent.HideAllSpawnPortal"), 1);
    EXPECT_EQ(EventCount("GameEvent.PlayerSetAssembleState"), 2);
    EXPECT_TRUE(flow->isReady());
    // The squash flow leaves the last game's start mode as it was.
    EXPECT_TRUE(MiniGameCheckStart::UseDirectionalJump);
    EXPECT_FALSE(ball->isMoving);
    // The key script uses absolute frame numbers. From frame 100 the key goes down at 102 and up
    // at 103, and the four frames stepped below cover both.
    const int64_t at = engine::Time::frameCount() + 2;
    ASSERT_TRUE(Keys(std::to_string(at) + " key down Space\n" + std::to_string(at + 1) + " key up Space\n"));
    StepFrames(4);
    EXPECT_EQ(EventCount("GameEvent.MiniGameStart"), 1);
    EXPECT_TRUE(ball->isMoving);
    const engine::Vector3 from = ball->transform()->position();
    StepFrames(10);
    EXPECT_NE(ball->transform()->position().x, from.x);
}

TEST_F(SquashSceneTest, ADeathBringsNoRespawnAndThePauseRestartReloadsOnce) {
    Open();
    ZuriPlayerManager* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    ASSERT_TRUE(players && players->playerZuri());
    players->playerZuri()->Kill();
    // Leaves time for a late respawn or reload to show before both are ruled out.
    StepSeconds(3);
    EXPECT_EQ(EventCount("GameEvent.RespawnPlayer"), 0);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    GameUtil::Dispatch(flow, GameEvent::ResetEntireLevel);
    // The second request arrives while the first is being served and must not open the loading
    // screen again.
    GameUtil::Dispatch(flow, GameEvent::ResetEntireLevel);
    EXPECT_EQ(CountLogs("Open the loading screen"), 1);
    EXPECT_EQ(LoadingManager::LoadingScenePath, "Assets/Scenes/_Mini Games/Zuri Squash.scene");
}

TEST_F(SquashSceneTest, ThePanelsButtonsAnswerAClickOrATap) {
    struct Case {
        const char* button;
        bool tap;
        const char* loads;
    };
    for (const Case& c : {Case{"Exit", true, "World Base"},
                          Case{"Restart", false, "Assets/Scenes/_Mini Games/Zuri Squash.scene"},
                          Case{"Exit", false, "World Base"}}) {
        SCOPED_TRACE(c.button);
        // Each button leaves the scene, so every case needs a fresh engine. Tearing down first
        // pairs with the set-up the test framework has already done, and the last set-up is left
        // for its final tear-down.
        TearDown();
        SetUp();
        Open();
        // From here on the log holds only what the round and the button cause, so the count of one
        // load at the end is exact.
        ClearLogs();
        GameUtil::Dispatch(flow, GameEvent::MiniGameStart);
        GameUtil::Dispatch(flow, GameEvent::MiniGameGameOver);
        StepSeconds(1.2);
        // The buttons are looked up only once the panel stage is reached, 1.2 seconds after the
        // round's end.
        ASSERT_EQ(flow->roundState(), MiniGameFlow::RoundState::Panel);
        engine::GameObject* button = nullptr;
        for (auto* rect : engine::GameObject::FindObjectsOfType<engine::ui::RectTransform>())
            if (rect->gameObject()->name == c.button)
                button = rect->gameObject();
        ASSERT_TRUE(button);
        // The driver gets its frames through this callback, so the scene runs on while the pointer
        // acts.
        engine::testing::UiDriver ui([this] { StepFrames(1); });
        if (c.tap)
            ui.Tap(*button->GetComponent<engine::ui::RectTransform>());
        else
            ui.Click(*button->GetComponent<engine::ui::RectTransform>());
        StepFrames(1);
        EXPECT_EQ(LoadingManager::LoadingScenePath, c.loads);
        EXPECT_EQ(CountLogs("Open the loading screen"), 1);
    }
}

TEST_F(SquashSceneTest, RefusedSceneDataLeavesTheSceneOutNamingFileAndField) {
    const fs::path folder = dataDir() / "levels" / "MiniGames" / "Zuri Squash";
    fs::create_directories(folder);
    // The real level file is copied, so the negative moveSpeed below is the only thing to refuse.
    fs::copy_file(kSceneFolder / "main.zlv", folder / "main.zlv");
    std::ofstream(folder / "scene.json")
        << R"({"scene": "Zuri Squash", "sceneFolder": "_Mini Games", "components": [)"
        << R"({"type": "MiniGameFlowZuriSquash", "miniGameKey": "ZuriSquash", "ball": {"moveSpeed": -5}}]})";
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(dataDir() / "levels");
    EXPECT_TRUE(scan.scenes.empty());
    ASSERT_EQ(scan.errors.size(), 1u);
    // The whole message is compared: the file's path, the component's index, the nested field and
    // the rule it broke.
    EXPECT_EQ(scan.errors[0],
              (folder / "scene.json").string() + ": components[0].ball.moveSpeed: expected a number above 0");
}

} // namespace
