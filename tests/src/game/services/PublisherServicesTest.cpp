/*
 * Runs the publisher start scene on a test engine and follows it through the opening wait, the
 * remote configuration, the version check and the loading of the game. Tests prepare the remote
 * configuration or the offline state before Open, because the scene uses them as it runs. Progress
 * is followed through log messages and their frame numbers, and stored events are read from files
 * in the data folder after the engine has shut down.
 */
#include "game/services/PublisherServices.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Reachability.h"
#include "engine/ui/EventSystem.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/RateMeManager.h"
#include "support/EngineTest.h"

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;

class PublisherServicesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterScene(PublisherStartScene::kSceneName, &PublisherStartScene::Build, "Publisher");
        // The game's first scene is reduced to one object; the tests only need to see that it gets
        // loaded.
        RegisterScene("Game Launcher", [](engine::Scene&) { engine::GameObject::Create("Launcher"); });
    }
    void UseRemoteConfig(const std::string& json) {
        const auto path = dataDir() / "remote.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the configuration is given the path.
        std::ofstream(path) << json;
        engine::services::RemoteConfig::Set(std::make_shared<engine::services::LocalRemoteConfig>(path));
    }
    void Open() { LoadSceneNow(PublisherStartScene::kSceneName, engine::LoadSceneMode::Single); }
    int64_t FrameOf(const std::string& text) {
        // Returns the frame of the first record that contains the text, or -1 when there is none.
        for (const auto& record : logs())
            if (record.message.find(text) != std::string::npos)
                return record.frame;
        return -1;
    }
    bool GameStarted() { return engine::SceneManager::GetSceneByName("Game Launcher") != nullptr; }
    std::vector<std::string> OutboxEvents() {
        std::vector<std::string> events;
        std::ifstream file(dataDir() / engine::services::LocalAnalyticsClient::kOutboxPath);
        // The outbox holds one JSON object per line. If the file does not exist the loop never
        // runs and the list is empty.
        for (std::string line; std::getline(file, line);)
            events.push_back(Json::parse(line).value("event", ""));
        return events;
    }
};

TEST_F(PublisherServicesTest, WaitsThreeSecondsThenTheConfigurationThenLoadsTheGame) {
    Open();
    ASSERT_TRUE(StepUntil([&] { return GameStarted(); }, 400));
    // At 64 frames a second, 192 frames are the three seconds of waiting.
    EXPECT_EQ(FrameOf("the wait is over") - FrameOf("PublisherServices: started"), 192);
    EXPECT_TRUE(HasLog("PublisherServices: loading \"Game Launcher\""));
    EXPECT_EQ(engine::SceneManager::GetSceneByName(PublisherStartScene::kSceneName), nullptr);
    // Everything but the update view outlives the first scene.
    EXPECT_NE(SegmentAPI::Instance(), nullptr);
    EXPECT_NE(RateMeManager::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::FindObjectOfType<FirebaseController>(), nullptr);
    EXPECT_NE(engine::GameObject::FindObjectOfType<PublisherServices>(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<UpdateGameView>(true), nullptr);
    StepFrames(3);
    // The engine is shut down before the outbox is read, since closing is itself one of the
    // expected events.
    ShutdownEngine();
    EXPECT_EQ(OutboxEvents(), (std::vector<std::string>{"Application Installed", "Application Closed"}));
}

TEST_F(PublisherServicesTest, AMinimumBelowThisVersionStartsNormally) {
    UseRemoteConfig(R"({"MinAppVersion": "0.1"})");
    Open();
    ASSERT_TRUE(StepUntil([&] { return GameStarted(); }, 400));
    EXPECT_TRUE(HasLog("Remote data loaded and ready for use"));
    EXPECT_FALSE(HasLog("showing the update view"));
}

TEST_F(PublisherServicesTest, TheMinimumVersionAboveThisOneShowsTheUpdateViewAndGoesNoFurther) {
    // A minimum without a dot is accepted as a version too.
    UseRemoteConfig(R"({"MinAppVersion": "99"})");
    std::vector<std::string> opened;
    // Links are collected here instead of being opened in a browser.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Open();
    // 600 frames are over nine seconds, well past the three-second wait, so the game is held back
    // and not merely late.
    StepFrames(600);
    EXPECT_FALSE(GameStarted());
    EXPECT_TRUE(HasLog("showing the update view"));
    auto* view = engine::GameObject::FindObjectOfType<UpdateGameView>();
    ASSERT_NE(view, nullptr);
    view->updateButton.Get()->OnSubmit();
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.vesk.zuri"});
    // The start stops at the version check, before the install would be reported.
    EXPECT_FALSE(HasLog("Application Installed"));
}

TEST_F(PublisherServicesTest, AnUnknownGameSceneIsAClearErrorAtStart) {
    RegisterScene("Publisher Start Elsewhere", [](engine::Scene& scene) {
        PublisherStartScene::Build(scene);
        // The usual scene is built first and then just this name is changed, within the builder,
        // so the wrong name is in place before the scene runs its first frame.
        engine::GameObject::Find("SegmentAPI")->GetComponent<DemoAppConfigHolder>()->appConfig.gameSceneName =
            "Nowhere";
    });
    ExpectError("the game's first scene \"Nowhere\" is not in the scene table");
    LoadSceneNow("Publisher Start Elsewhere", engine::LoadSceneMode::Single);
    // This goes past the 192 frames of the wait, when the game would normally load. The error
    // comes at the start, and no attempt to load follows.
    StepFrames(300);
    EXPECT_FALSE(HasLog("loading \"Nowhere\""));
}

TEST_F(PublisherServicesTest, OfflineFocusAndQuitEventsAreStoredWithThePreferences) {
    engine::services::Reachability::SetOffline(true);
    Open();
    // Two frames are far fewer than the wait, so the focus changes arrive while the start is still
    // in progress.
    StepFrames(2);
    engine::Application::SendFocus(false);
    EXPECT_TRUE(HasLog("Tracking event: ApplicationBackgrounded"));
    engine::Application::SendFocus(true);
    EXPECT_TRUE(HasLog("Tracking event: ApplicationOpened"));
    StepFrames(5);
    ShutdownEngine();
    EXPECT_TRUE(HasLog("Tracking event: ApplicationClosed"));
    // Nothing was sent while offline; the same events must turn up in the stored queue instead.
    EXPECT_TRUE(OutboxEvents().empty());

    std::ifstream file(dataDir() / "Preferences.json");
    std::stringstream text;
    text << file.rdbuf();
    const Json stored = Json::parse(text.str());
    ASSERT_TRUE(stored.contains(SegmentAPI::kOfflineQueueKey)) << text.str();
    std::string error;
    // The queue is stored as encoded text inside the preference's "value", so it needs a second
    // decoding after the JSON file itself.
    auto queue = SegmentOfflineEventQueue::Decode(
        stored[SegmentAPI::kOfflineQueueKey]["value"].get<std::string>(), error);
    ASSERT_TRUE(queue) << error;
    std::vector<std::string> keys;
    for (const auto& event : queue->events())
        keys.push_back(event.ActionKey);
    // The focus regained before the splash ended reported the install.
    EXPECT_EQ(keys, (std::vector<std::string>{"Application Backgrounded", "Application Opened",
                                              "Application Installed", "Application Closed"}));
}

} // namespace
