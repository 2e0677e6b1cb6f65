// Two runs of the program's pieces on one data folder: an offline run whose input script loses and
// regains focus, then an online run. The outbox must hold the first run's events first, in order.

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/Reachability.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/RateMeManager.h"
#include "game/services/SegmentAPI.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The frames run: `frames`, or fewer when the script quits.
int64_t RunOnce(const fs::path& dir, bool offline, const std::string& script, int64_t frames) {
    // Both runs share one process, so the static reset comes before the engine is built. What the
    // second run should inherit from the first goes through the data folder.
    engine::StaticReset::RunAll();
    engine::EngineConfig config;
    config.dataDir = dir;
    config.headless = true;
    engine::Engine engine(config);
    engine::services::Reachability::SetOffline(offline);
    std::string error;
    EXPECT_TRUE(engine::input::InputMapping::LoadCatalog(error)) << error;
    auto events = engine::input::ScriptedInputBackend::Parse(script, "script", error);
    EXPECT_TRUE(events) << error;
    // EXPECT_TRUE records a failure but carries on, and gtest's ASSERT macros can't be used in a
    // function that returns a value. This return keeps a failed parse from being dereferenced
    // below.
    if (!events)
        return 0;
    auto scripted = std::make_unique<engine::input::ScriptedInputBackend>(std::move(*events));
    // Both scene names are registered before the first load. The second scene is one bare object,
    // so the run needs no real game content.
    engine::SceneManager::Register(PublisherStartScene::kSceneName, "Publisher", &PublisherStartScene::Build);
    engine::SceneManager::Register("Game Launcher", "Game",
                                   [](engine::Scene&) { engine::GameObject::Create("Launcher"); });
    engine::SceneManager::LoadScene(PublisherStartScene::kSceneName, engine::LoadSceneMode::Single);
    const int64_t run = engine.Run(frames);
    // The prompt's template must be there in a program that names only the publisher's scene.
    EXPECT_TRUE(RateMeManager::Instance() && RateMeManager::Instance()->viewTemplate);
    // The input backend goes before the engine shuts down, and the frame count was saved earlier
    // because it is returned after both are done.
    scripted.reset();
    engine.Shutdown();
    return run;
}

TEST(PublisherRun, OfflineEventsReachTheOutboxFirstOnTheNextOnlineRun) {
    // The random suffix gives each execution its own folder, so preferences left by an earlier one
    // can't change the events. Both runs below get this same path.
    const fs::path dir =
        fs::temp_directory_path() / ("zuri-publisher-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);

    // The first run ends as a --frames run does, the second by the script's "quit" line.
    EXPECT_EQ(RunOnce(dir, true, "100 focus lost\n101 focus gained\n", 300), 300);
    // With no outbox after the offline run, whatever is read from it later was written during the
    // second run.
    EXPECT_FALSE(fs::exists(dir / engine::services::LocalAnalyticsClient::kOutboxPath));
    // The limit is 400 frames but the script quits at 280, so a result under 300 shows that the
    // script ended the run, not the limit.
    EXPECT_LT(RunOnce(dir, false, "50 focus lost\n51 focus gained\n280 quit\n", 400), 300);
    engine::StaticReset::RunAll();
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);

    std::vector<std::string> events;
    std::ifstream outbox(dir / engine::services::LocalAnalyticsClient::kOutboxPath);
    // Each line is parsed as its own JSON document. An object without an "event" key adds an empty
    // string, which makes the comparison below fail instead of being skipped.
    for (std::string line; std::getline(outbox, line);)
        events.push_back(nlohmann::json::parse(line).value("event", ""));
    // The first four entries are the offline run's, ending with its close; the last three are the
    // online run's. "Application Installed" appears once, so the second run on the same folder
    // must not report it again. Vector equality also catches missing, extra or swapped events.
    EXPECT_EQ(events, (std::vector<std::string>{"Application Backgrounded", "Application Opened",
                                                "Application Installed", "Application Closed",
                                                "Application Backgrounded", "Application Opened",
                                                "Application Closed"}));
    std::ifstream preferences(dir / "Preferences.json");
    std::stringstream text;
    text << preferences.rdbuf();
    // Once the events are delivered, the queue's key must be gone from the saved preferences.
    EXPECT_EQ(text.str().find(SegmentAPI::kOfflineQueueKey), std::string::npos) << text.str();
    // A missing or empty preferences file would satisfy the check above, so this one also proves
    // that there was text to search.
    EXPECT_NE(text.str().find(SegmentAPI::kAppVersionKey), std::string::npos) << text.str();
    fs::remove_all(dir);
}

TEST(PublisherRun, OfflineAndRemoteConfigFlags) {
    std::string error;
    auto line = CommandLine::Parse({"--offline", "--remote-config", "server.json"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->offline);
    EXPECT_EQ(line->remoteConfig, "server.json");
    // With no arguments, parsing succeeds, offline is false and the remote config holds no value.
    auto plain = CommandLine::Parse({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->offline);
    EXPECT_FALSE(plain->remoteConfig);
    // A flag with no path after it and one with an empty path are both rejected, with a message
    // that names the flag.
    for (auto args :
         {std::vector<std::string>{"--remote-config"}, std::vector<std::string>{"--remote-config", ""}}) {
        EXPECT_FALSE(CommandLine::Parse(args, error));
        EXPECT_NE(error.find("--remote-config"), std::string::npos) << error;
    }
    EXPECT_NE(CommandLine::HelpText().find("--offline"), std::string::npos);
    EXPECT_NE(CommandLine::HelpText().find("--remote-config PATH"), std::string::npos);
}

} // namespace
