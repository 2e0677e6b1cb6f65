/*
 * Checks how the analytics wrapper turns calls into outbox lines, stored preferences and log
 * messages. MakeApi builds and starts a wrapper, a test makes its calls, and Finish destroys the
 * wrapper so that its client writes the outbox, which Outbox then reads back from disk. The outbox
 * must therefore be read after Finish. Time comes from a replaceable static clock and the network
 * state from Reachability, so a test can queue events offline, restart the wrapper and compare
 * exact timestamps.
 */
#include "game/services/SegmentAPI.h"
#include "engine/core/Base64.h"
#include "engine/save/Preferences.h"
#include "engine/services/LocalAnalyticsClient.h"
#include "engine/services/Reachability.h"
#include "support/EngineTest.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

using Json = nlohmann::ordered_json;
using engine::save::Preferences;
using engine::services::Reachability;
using Actions = SegmentAPI::Actions;

// Builds a fixed instant from seconds since the clock's epoch, so that expected timestamps can be
// computed instead of read from the real clock.
std::chrono::system_clock::time_point At(int64_t seconds) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
}

class SegmentAPITest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock is a static member shared by all wrappers, so it can be replaced before one
        // exists, and each test starts from the same instant.
        SegmentAPI::wallClock = [] { return At(1'800'000'000); };
    }

    // A wrapper with its settings, woken and started.
    SegmentAPI* MakeApi(bool analyticsEnabled = true) {
        engine::GameObject* object = engine::GameObject::Create("SegmentAPI");
        // Keeping the object inactive lets config and analyticsEnabled be set before the wrapper
        // wakes and reads them.
        object->SetActive(false);
        auto* holder = object->AddComponent<DemoAppConfigHolder>();
        holder->appConfig.segmentApiConfig.eventSource = "test_source";
        auto* api = object->AddComponent<SegmentAPI>();
        api->config = holder;
        api->analyticsEnabled = analyticsEnabled;
        object->SetActive(true);
        // The client is made when the wrapper starts, which takes this one frame.
        StepFrames(1);
        return api;
    }

    // Ends the wrapper, so that its client writes everything.
    void Finish(SegmentAPI* api) { engine::DestroyImmediate(api->gameObject()); }

    std::vector<Json> Outbox() {
        std::vector<Json> lines;
        // If no outbox was written the stream fails to open, the loop does not run and the result
        // is empty, so callers can test for "nothing sent" without a separate check.
        std::ifstream file(dataDir() / engine::services::LocalAnalyticsClient::kOutboxPath);
        for (std::string line; std::getline(file, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }
    std::vector<std::string> OutboxEvents() {
        std::vector<std::string> events;
        // Tracked events carry their name under "event" and screens under "name", so the second is
        // the fallback for the first.
        for (auto& line : Outbox())
            events.push_back(line.value("event", line.value("name", "")));
        return events;
    }
    std::string StoredPreferences() {
        // Reads the file on disk and not the values in memory, so a test has to call
        // Preferences::Save before looking here.
        std::ifstream file(dataDir() / "Preferences.json");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(SegmentAPITest, MergeKeepsTheCallersValuesThenGlobalsThenTheTimestamp) {
    SegmentAPI* api = MakeApi();
    api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameName, "Zuri");
    // The first value set for a global key stays: the last check of this test still finds "Zuri".
    api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameName, "Second");
    api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameId, "com.vesk.zuri");
    // The caller passes timestamp, gameName and level. Merge adds only gameId from the globals,
    // since gameName is already there, and overwrites the caller's timestamp in its place, so the
    // key order is timestamp, gameName, level, gameId.
    const Json merged = api->Merge({{"timestamp", "caller's"}, {"gameName", "caller"}, {"level", 3}});
    std::vector<std::string> keys;
    for (auto& [key, value] : merged.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"timestamp", "gameName", "level", "gameId"}));
    EXPECT_EQ(merged["gameName"], "caller");
    EXPECT_EQ(merged["gameId"], "com.vesk.zuri");
    EXPECT_EQ(merged["timestamp"],
              SegmentAPI::FormatTimestamp(At(1'800'000'000), engine::Application::cultureName()));
    EXPECT_EQ(api->Merge(Json::object())["gameName"], "Zuri");
}

TEST_F(SegmentAPITest, TimestampInTheCulturesGeneralForm) {
    // The patterns check the form only, not the hour: a twelve-hour clock with AM or PM for en-US,
    // and a year-first form with a 24-hour clock for de-DE.
    EXPECT_TRUE(std::regex_match(SegmentAPI::FormatTimestamp(At(1'800'000'000), "en-US"),
                                 std::regex(R"(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM))")));
    EXPECT_TRUE(std::regex_match(SegmentAPI::FormatTimestamp(At(1'800'000'000), "de-DE"),
                                 std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
}

TEST_F(SegmentAPITest, OfflineEventsSurviveARestartAndGoFirstInOrder) {
    Reachability::SetOffline(true);
    SegmentAPI* api = MakeApi();
    api->Track(Actions::GameCompleted);
    // Moving the clock by 100 s between two events lets the timestamps show that each was taken at
    // tracking and not at sending.
    SegmentAPI::wallClock = [] { return At(1'800'000'100); };
    api->Track(Actions::InGameReviewClicked, {{"buttonText", "Close"}});
    api->Track(Actions::ApplicationBackgrounded);
    EXPECT_FALSE(HasLog("Fired event"));
    // Two steps are needed to reach the disk: this puts the queue into the preferences, and Save
    // writes the preferences to their file.
    api->SaveOfflineEvents();
    Preferences::Save();
    EXPECT_NE(StoredPreferences().find(SegmentAPI::kOfflineQueueKey), std::string::npos);
    Finish(api);
    EXPECT_TRUE(OutboxEvents().empty());

    SegmentAPI::wallClock = [] { return At(1'900'000'000); };
    // Still offline here, so the new wrapper loads the three stored events and keeps them queued.
    api = MakeApi();
    ASSERT_EQ(api->offlineQueue.Count(), 3u);
    Reachability::SetOffline(false);
    ClearLogs();
    // Coming back online sends nothing by itself. This call first sends the three queued events
    // and then its own, so Application Opened comes last.
    api->Track(Actions::ApplicationOpened, {{"fromBackground", true}});
    Finish(api);

    EXPECT_TRUE(HasLog("[OFFLINE] Processing Offline Queue 3"));
    // One line announces the queue and one follows for each of its three events, which makes four.
    EXPECT_EQ(CountLogs("[OFFLINE] "), 4);
    EXPECT_TRUE(HasLog("[OFFLINE] InGame Review Clicked:{\"buttonText\":\"Close\""));
    // The stored queue is removed once it has been sent, or the next start would send the same
    // events again.
    EXPECT_FALSE(Preferences::HasKey(SegmentAPI::kOfflineQueueKey));
    EXPECT_EQ(OutboxEvents(), (std::vector<std::string>{"Game Completed", "InGame Review Clicked",
                                                        "Application Backgrounded", "Application Opened"}));
    auto lines = Outbox();
    // Queued events keep the time they were tracked at.
    const std::string culture = engine::Application::cultureName();
    EXPECT_EQ(lines[0]["properties"]["timestamp"], SegmentAPI::FormatTimestamp(At(1'800'000'000), culture));
    EXPECT_EQ(lines[1]["properties"]["timestamp"], SegmentAPI::FormatTimestamp(At(1'800'000'100), culture));
    EXPECT_EQ(lines[3]["properties"]["timestamp"], SegmentAPI::FormatTimestamp(At(1'900'000'000), culture));
}

TEST_F(SegmentAPITest, ScreenOfflineGoesToTheClientAtOnce) {
    Reachability::SetOffline(true);
    SegmentAPI* api = MakeApi();
    api->Screen(Actions::GameOnboarding);
    // Unlike Track, Screen does not use the offline queue: the event is already with the client
    // and shows up in the outbox after Finish.
    EXPECT_EQ(api->offlineQueue.Count(), 0u);
    Finish(api);
    auto lines = Outbox();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "screen");
    EXPECT_EQ(lines[0]["name"], "Game Onboarding");
}

TEST_F(SegmentAPITest, EveryEventCarriesTheContext) {
    SegmentAPI* api = MakeApi();
    api->Track(Actions::GameCompleted, {{"packageName", ""}});
    Finish(api);
    auto lines = Outbox();
    ASSERT_EQ(lines.size(), 1u);
    const Json& context = lines[0]["context"];
    EXPECT_EQ(context["locale"], engine::Application::cultureName());
    EXPECT_EQ(context["timezone"], engine::Application::timeZoneName());
    EXPECT_EQ(context["app"],
              Json({{"name", "Zuri"}, {"namespace", "com.vesk.zuri"}, {"version", ZURI_VERSION}}));
    EXPECT_EQ(context["device"]["type"], "android");
    // The device id in the context is the one kept in the preferences, so it stays the same from
    // one start to the next.
    EXPECT_EQ(context["device"]["id"], Preferences::GetString("DeviceId"));
    EXPECT_EQ(context["os"]["name"], engine::Application::operatingSystem());
    EXPECT_EQ(context["screen"], Json({{"width", 1280}, {"height", 720}, {"density", 96.0}}));
    EXPECT_TRUE(HasLog("Tracking event: GameCompleted"));
    // The caller's properties come first in the merged object, so packageName directly follows the
    // opening brace in the log.
    EXPECT_TRUE(HasLog("Fired event: Game Completed with properties: {\"packageName\":\"\""));
}

TEST_F(SegmentAPITest, InstallIsReportedOnceEvenWhenFocusReturnsMeanwhile) {
    SegmentAPI* api = MakeApi();
    // Both checks start without being awaited and overlap. With no version stored, only the
    // installation is reported, and the version is then stored.
    api->CheckForApplicationInstalled().Forget();
    api->CheckForApplicationUpdate().Forget();
    StepFrames(2);
    EXPECT_EQ(Preferences::GetString(SegmentAPI::kAppVersionKey), ZURI_VERSION);
    // The second pair runs in reverse order and finds the stored version equal to the current one,
    // so neither check sends anything.
    api->CheckForApplicationUpdate().Forget();
    api->CheckForApplicationInstalled().Forget();
    StepFrames(2);
    Finish(api);
    EXPECT_EQ(OutboxEvents(), std::vector<std::string>{"Application Installed"});
    EXPECT_EQ(Outbox()[0]["properties"]["version"], ZURI_VERSION);
}

TEST_F(SegmentAPITest, AnotherStoredVersionIsReportedAsOneUpdate) {
    // The stored text need not look like a version: "v2" and a number too large for 64 bits count
    // as different from the current version just as "0.9" does.
    for (const char* stored : {"0.9", "", "garbage\x01{\"", "v2", "99999999999999999999"}) {
        SCOPED_TRACE(stored);
        // Each pass starts without an outbox, so the single event expected below belongs to that
        // pass alone.
        std::filesystem::remove(dataDir() / engine::services::LocalAnalyticsClient::kOutboxPath);
        Preferences::SetString(SegmentAPI::kAppVersionKey, stored);
        SegmentAPI* api = MakeApi();
        api->CheckForApplicationInstalled().Forget();
        api->CheckForApplicationUpdate().Forget();
        StepFrames(2);
        // The first check has stored the current version by now, so this repeat must not report a
        // second update.
        api->CheckForApplicationUpdate().Forget();
        StepFrames(2);
        Finish(api);
        EXPECT_EQ(OutboxEvents(), std::vector<std::string>{"Application Updated"});
        // An update carries no version property, whereas an installation does.
        EXPECT_FALSE(Outbox()[0]["properties"].contains("version"));
        EXPECT_EQ(Preferences::GetString(SegmentAPI::kAppVersionKey), ZURI_VERSION);
    }
}

TEST_F(SegmentAPITest, CorruptedStoredQueueIsLoggedAndReplacedByAnEmptyOne) {
    // Each text fails at a different point: the Base64, the JSON, an object instead of an array,
    // an entry without properties, properties that are not an object, a key that is not text, and
    // arrays nested 100 deep.
    const std::string cases[] = {
        "not base64!",
        engine::Base64::Encode("not json"),
        engine::Base64::Encode(R"({"ActionKey":"x"})"),
        engine::Base64::Encode(R"([{"ActionKey":"x"}])"),
        engine::Base64::Encode(R"([{"ActionKey":"x","PropertiesString":"[1]"}])"),
        engine::Base64::Encode(R"([{"ActionKey":7,"PropertiesString":"{}"}])"),
        engine::Base64::Encode(std::string(100, '[') + std::string(100, ']')),
    };
    for (const std::string& stored : cases) {
        SCOPED_TRACE(stored);
        Preferences::SetString(SegmentAPI::kOfflineQueueKey, stored);
        // Two errors are expected for each bad queue: one quotes the stored text, and the other
        // has only its prefix checked.
        ExpectError("[Offline] Couldn't deserialize offline queue: " + stored);
        ExpectError("[Offline] ");
        SegmentAPI* api = MakeApi();
        EXPECT_EQ(api->offlineQueue.Count(), 0u);
        // Tracking while online would send any queued events first, so the missing "Processing"
        // message shows that nothing of the bad queue was kept.
        api->Track(Actions::GameCompleted);
        EXPECT_FALSE(HasLog("Processing Offline Queue"));
        Finish(api);
    }
}

TEST_F(SegmentAPITest, AQueueThatCannotBeStoredLeavesTheOlderValue) {
    Reachability::SetOffline(true);
    SegmentAPI* api = MakeApi();
    // Set after the wrapper has started, so this text is never loaded as a queue and serves only
    // to show whether a save replaced it.
    Preferences::SetString(SegmentAPI::kOfflineQueueKey, "older");
    // The queue is still empty here, and saving an empty queue writes nothing over the stored
    // value.
    api->SaveOfflineEvents();
    EXPECT_EQ(Preferences::GetString(SegmentAPI::kOfflineQueueKey), "older");
    // Text that is not UTF-8 cannot be written as JSON.
    api->Track(Actions::GameCompleted, {{"packageName", "\xff"}});
    ExpectError("[OFFLINE] ");
    // The event is queued, but turning it into JSON fails on the byte 0xff. The failure is logged
    // and the older value stays whole.
    api->SaveOfflineEvents();
    EXPECT_EQ(Preferences::GetString(SegmentAPI::kOfflineQueueKey), "older");
}

TEST_F(SegmentAPITest, WithoutAClientCallsOnlyLog) {
    Reachability::SetOffline(true);
    SegmentAPI* api = MakeApi(false);
    api->Track(Actions::GameCompleted);
    api->Screen(Actions::GameOnboarding);
    api->Identify("user");
    api->Group("group");
    // Offline and without a client, Track does not queue either, so no events pile up that could
    // never be sent.
    EXPECT_EQ(api->offlineQueue.Count(), 0u);
    EXPECT_EQ(CountLogs("Analytics disabled"), 3);
    Finish(api);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / engine::services::LocalAnalyticsClient::kOutboxPath));
}

TEST_F(SegmentAPITest, ASecondWrapperRemovesItself) {
    SegmentAPI* first = MakeApi();
    engine::GameObject* object = engine::GameObject::Create("Another SegmentAPI");
    // Held through a Ref because the component removes itself in the next frame. The Ref then
    // reads as null, where a plain pointer would dangle.
    engine::Ref<SegmentAPI> second = object->AddComponent<SegmentAPI>();
    StepFrames(1);
    EXPECT_EQ(SegmentAPI::Instance(), first);
    EXPECT_EQ(second.Get(), nullptr);
    // The message appears once for the two wrappers together, so the second one leaves before
    // logging it.
    EXPECT_EQ(CountLogs("local stand-in"), 1);
}

} // namespace
