/*
 * Checks the start-up sequence of the launcher and the scene-change rules of the loading manager
 * by stepping whole frames and reading back what happened and when. Test components write stamped
 * lines to one shared journal, while the engine's own messages are looked up in its log. A frame
 * lasts 1/64 s, so frame numbers and times can be checked against each other. Scene requests go
 * through static fields that keep their values between calls, and several tests rest on exactly
 * that. SetUp must run first, because it empties the journal and registers the scenes.
 */
#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Built on first use and shared by the fixture and the components. The managers are created inside
// scene callbacks and have no path to the test object, so they need a common place to write to.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// The frame number is read at the moment of the call, so "InitSDK" written during frame 3 becomes
// "InitSDK 3".
std::string Stamp(const std::string& what) {
    return what + " " + std::to_string(Time::frameCount());
}

// As the game's own launcher will: start the sign-in, then wait 1.6 s.
class SlowLauncher : public GameLauncher {
protected:
    Task<void> InitSDK() override;
};

Task<void> SlowLauncher::InitSDK() {
    // Written before the first suspension, so the stamp gives the frame in which InitSDK is
    // entered, not the one in which it ends.
    Journal().push_back(Stamp("InitSDK"));
    co_await GameUtil::TaskDelay(this, 1.6f);
}

// Records what the statics say each time a sequence starts, and can load the target like the game's.
class RecordingManager : public LoadingManager {
public:
    // Static because the manager is created by the loading scene's callback: a test has no
    // instance to configure before the first sequence runs.
    static bool loadTargets;

protected:
    Task<void> LoadSequence() override;
    Task<void> LoadSequenceEnd() override;
};
bool RecordingManager::loadTargets = false;

Task<void> RecordingManager::LoadSequence() {
    // An entry reads "sequence path|second path|mode frame". An unset second path leaves two bars
    // side by side, as in "sequence C||whole 1".
    Journal().push_back(Stamp("sequence " + LoadingScenePath + "|" + LoadingScenePath2 + "|" +
                              (StartSequenceOnly ? "start-only" : "whole")));
    if (loadTargets) {
        // The operation is not awaited, so this coroutine finishes in the same call, whether or
        // not the target can be loaded.
        auto operation = SceneManager::LoadSceneAsync(LoadingScenePath, LoadSceneMode::Additive);
        (void)operation;
    }
    co_return;
}

Task<void> RecordingManager::LoadSequenceEnd() {
    Journal().push_back(Stamp("end"));
    co_return;
}

class Launcher : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
        RecordingManager::loadTargets = false;
        // The loading screen gets the recording manager, so a scene change leaves a journal entry
        // instead of running the base class's sequence.
        RegisterScene(LoadingManager::LOADING_SCREEN, [](Scene&) {
            GameObject::Create("Loading Manager")->AddComponent<RecordingManager>();
        });
        for (const char* name : {GameLauncher::LEVEL_OPEN_SCENE, GameLauncher::MAIN_MENU, "A", "B", "C"})
            RegisterScene(name, [](Scene&) {});
    }

    // Gives the first match in log order, or null when no message holds the text. Callers assert
    // on the result before they read its frame or time.
    const LogRecord* Find(const std::string& text) {
        for (auto& record : logs())
            if (record.message.find(text) != std::string::npos)
                return &record;
        return nullptr;
    }
};

// Seven frames cover the whole chain: the frame rate is set in frame 1, the loading screen is
// requested in frame 5 and its manager starts the sequence in frame 6. The expected time is 5 / 64
// = 0.078125 s.
TEST_F(Launcher, StartSequenceWithTheBaseInitSDK) {
    RegisterScene(GameLauncher::GAME_LAUNCHER,
                  [](Scene&) { GameObject::Create("Game Launcher")->AddComponent<GameLauncher>(); });
    LoadSceneNow(GameLauncher::GAME_LAUNCHER, LoadSceneMode::Single);
    StepFrames(7);
    const LogRecord* target = Find("Target frame rate 60");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->frame, 1);
    const LogRecord* load = Find("Load scene \"Zuri Loading Screen\" (additive)");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->frame, 5);
    EXPECT_NEAR(load->time, 0.078125, 1e-9);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sequence Level Open Scene|Main Menu|whole 6"}));
    EXPECT_TRUE(GameLauncher::isLoaded());
    EXPECT_EQ(GameLauncher::instance->gameObject()->scene(), SceneManager::holder())
        << "survives scene loads";
}

// InitSDK starts in frame 3 and waits 1.6 s, which is 102.4 frames and so ends on the 103rd: 3 +
// 103 = 106. The objects become active in that frame and the load follows two frames later, at 108
// / 64 = 1.6875 s.
TEST_F(Launcher, StartSequenceWithASlowInitSDKAndObjectsActivatedInOrder) {
    struct Activated : Behaviour {
        void OnEnable() override { Journal().push_back(Stamp(name + " active")); }
    };
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    first->SetActive(false);
    second->SetActive(false);
    // Added in the reverse of the list order, so the journal can show "first" before "second" only
    // if the launcher follows enableGoOnStart.
    second->AddComponent<Activated>();
    first->AddComponent<Activated>();
    GameObject* launcherObject = GameObject::Create("launcher");
    // Kept inactive until the list is filled, so that the launcher does not wake up with an empty
    // enableGoOnStart.
    launcherObject->SetActive(false);
    auto* launcher = launcherObject->AddComponent<SlowLauncher>();
    launcher->enableGoOnStart = {first, second};
    launcherObject->SetActive(true);
    StepFrames(110);
    const LogRecord* load = Find("Load scene \"Zuri Loading Screen\"");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->frame, 108);
    EXPECT_NEAR(load->time, 1.6875, 1e-9);
    ASSERT_GE(Journal().size(), 3u);
    EXPECT_EQ(Journal()[0], "InitSDK 3");
    EXPECT_EQ(Journal()[1], "first active 106");
    EXPECT_EQ(Journal()[2], "second active 106");
}

TEST_F(Launcher, ASecondLauncherDestroysItsOwnObjectAndChangesNothing) {
    auto* first = GameObject::Create("first")->AddComponent<GameLauncher>();
    // A value other than Unknown, which a first launcher sets, so a reset by the second launcher
    // would show.
    GameLauncher::GameMode = GameMode::PlayLevel;
    GameObject* secondObject = GameObject::Create("second");
    Ref<GameObject> secondRef(secondObject);
    secondObject->AddComponent<GameLauncher>();
    EXPECT_EQ(GameLauncher::GameMode, GameMode::PlayLevel);
    EXPECT_EQ(GameLauncher::instance.Get(), first);
    // Long enough for a second sequence to reach its own load message, which the single launcher
    // above logs in frame 5.
    StepFrames(8);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameLauncher::instance.Get(), first);
    EXPECT_EQ(CountLogs("Load scene \"Zuri Loading Screen\""), 1) << "only the first runs its sequence";
}

TEST_F(Launcher, FirstLauncherResetsGameModeAndFlagsAnswer) {
    GameLauncher::GameMode = GameMode::LdPlayLevel;
    EXPECT_TRUE(GameLauncher::inVeskPlayMode());
    GameLauncher::GameMode = GameMode::MdPlayLevel;
    EXPECT_TRUE(GameLauncher::inVeskPlayMode());
    GameLauncher::GameMode = GameMode::LdEditLevel;
    EXPECT_FALSE(GameLauncher::inVeskPlayMode());
    GameObject* go = GameObject::Create("launcher");
    go->AddComponent<GameLauncher>();
    // Already reset without a frame step: the launcher does this while it is being added.
    EXPECT_EQ(GameLauncher::GameMode, GameMode::Unknown);
    EXPECT_TRUE(GameLauncher::isLoaded());
    GameObject::DestroyImmediate(go);
    EXPECT_FALSE(GameLauncher::isLoaded()) << "a removed launcher reads as none";
    EXPECT_TRUE(GameLauncher::notLoaded());
}

TEST_F(Launcher, ASceneOpenedWithoutTheFirstSceneIsNotLoaded) {
    LoadSceneNow("A", LoadSceneMode::Single);
    StepFrames(2);
    EXPECT_TRUE(GameLauncher::notLoaded());
    EXPECT_FALSE(GameLauncher::isLoaded());
}

// Loading manager.

TEST_F(Launcher, TwoSceneChangesInOneFrameOpenOneLoadingScreen) {
    LoadingManager::LoadScene("A", false);
    LoadingManager::LoadScene("B", true);
    EXPECT_TRUE(LoadingManager::LoadingScreenRequested);
    StepFrames(1);
    LoadingManager::LoadScene("C", false); // the screen is loaded now: its manager runs the sequence
    StepFrames(2);
    EXPECT_EQ(CountLogs("Load scene \"Zuri Loading Screen\""), 1);
    EXPECT_EQ(GameObject::FindObjectsOfType<LoadingManager>().size(), 1u);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sequence B||start-only 1", "sequence C||whole 1"}));
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
}

class UnregisteredScreen : public engine::testing::EngineTest {};

// The failure is reported inside LoadScene itself, so the flag is down again before any frame
// runs. If it stayed up, the second request would be taken as already under way and no screen
// would ever open.
TEST_F(UnregisteredScreen, AFailedLoadingScreenLoadClearsTheRequestSoTheNextChangeTriesAgain) {
    ExpectError("Scene \"Zuri Loading Screen\" is not registered");
    LoadingManager::LoadScene("A", false);
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
    RegisterScene(LoadingManager::LOADING_SCREEN,
                  [](Scene&) { GameObject::Create("Loading Manager")->AddComponent<LoadingManager>(); });
    RegisterScene("A", [](Scene&) {});
    LoadingManager::LoadScene("A", false);
    EXPECT_TRUE(LoadingManager::LoadingScreenRequested);
    StepFrames(2);
    EXPECT_TRUE(LoadingManager::Exists());
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
}

// Here the screen does load but nobody in it can take the request, so the flag has to be cleared
// some frames later rather than in the call.
TEST_F(UnregisteredScreen, ALoadingSceneWithoutAManagerClearsTheRequest) {
    RegisterScene(LoadingManager::LOADING_SCREEN, [](Scene&) {});
    ExpectError("holds no loading manager");
    LoadingManager::LoadScene("A", false);
    StepFrames(3);
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
}

TEST_F(Launcher, AnUnregisteredTargetGetsTheEnginesErrorAndLeavesNothingStuck) {
    RecordingManager::loadTargets = true;
    ExpectError("Scene \"Nowhere\" is not registered");
    LoadingManager::LoadScene("Nowhere", false);
    StepFrames(2);
    EXPECT_FALSE(LoadingManager::LoadingScreenRequested);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    // The manager from the first request is still there, so this sequence starts at once, in frame
    // 2. The steps after it give the additive load time to finish.
    LoadingManager::LoadScene("A", false);
    StepFrames(2);
    EXPECT_EQ(Journal().back(), "sequence A||whole 2");
    EXPECT_NE(SceneManager::GetSceneByName("A"), nullptr);
}

// LoadScenes sets both paths but leaves the mode alone, so the value true from the earlier
// LoadScene carries over.
TEST_F(Launcher, LoadScenesAfterAStartOnlyLoadKeepsStartSequenceOnly) {
    LoadingManager::LoadScene("A", true);
    StepFrames(1);
    LoadingManager::LoadScenes("B", "C");
    EXPECT_TRUE(LoadingManager::StartSequenceOnly);
    EXPECT_EQ(Journal().back(), "sequence B|C|start-only 1");
}

// The mirror case: LoadScene writes the first path and the mode, and "C" from the earlier
// LoadScenes stays in the second.
TEST_F(Launcher, LoadSceneAfterLoadScenesKeepsTheSecondPath) {
    LoadingManager::LoadScenes("B", "C");
    StepFrames(1);
    LoadingManager::LoadScene("A", false);
    EXPECT_EQ(LoadingManager::LoadingScenePath, "A");
    EXPECT_EQ(LoadingManager::LoadingScenePath2, "C");
    EXPECT_EQ(Journal().back(), "sequence A|C|whole 1");
}

TEST_F(Launcher, ReloadSceneLoadsTheActiveSceneByPath) {
    LoadSceneNow("B", LoadSceneMode::Single);
    // Set to true beforehand so that the check below proves ReloadScene writes false.
    LoadingManager::StartSequenceOnly = true;
    LoadingManager::ReloadScene();
    EXPECT_EQ(LoadingManager::LoadingScenePath, "Assets/Scenes/Tests/B.scene");
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
}

// The end sequence needs both InLoadingState and StartSequenceOnly. Each is tried alone first, and
// the journal stays at its one "sequence" entry until both hold.
TEST_F(Launcher, ManualEndLoadingActsOnlyInAStartOnlyLoading) {
    LoadingManager::LoadScene("A", true);
    StepFrames(1);
    LoadingManager::ManualEndLoading();
    EXPECT_EQ(Journal().size(), 1u) << "InLoadingState is not set";
    GameLauncher::InLoadingState = true;
    LoadingManager::StartSequenceOnly = false;
    LoadingManager::ManualEndLoading();
    EXPECT_EQ(Journal().size(), 1u);
    LoadingManager::StartSequenceOnly = true;
    LoadingManager::ManualEndLoading();
    EXPECT_EQ(Journal().back(), "end 1");
}

TEST_F(Launcher, StaticsStartClean) {
    EXPECT_EQ(LoadingManager::LoadingScenePath, "");
    EXPECT_FALSE(LoadingManager::StartSequenceOnly);
    EXPECT_FALSE(GameLauncher::InLoadingState);
    EXPECT_EQ(GameLauncher::GameMode, GameMode::Unknown);
    // These values are left behind on purpose of the check above: when the test is repeated in one
    // process, it passes only if the statics are reset in between.
    LoadingManager::LoadScene("A", true);
    GameLauncher::InLoadingState = true;
}

} // namespace
