/*
 * Checks the analytics client that queues calls and lets a worker thread write them to an outbox
 * file, one JSON object per line. Each test picks the flush limits so that the trigger it studies
 * is the one that can fire: the number of events, the interval on a clock moved by hand, or
 * Shutdown. The worker runs at its own pace, so the tests wait for delivered or kept events, or
 * shut the client down, before they read the file. The last two tests obstruct the outbox path and
 * expect the events to be kept.
 */
#include "engine/services/LocalAnalyticsClient.h"
#include "support/EngineTest.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine::services {
namespace {

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Seconds that only the test moves; read on the worker.
std::atomic<double> gNow{0};

// Copies the event's name into its context, so a written line shows that the plugin ran before the
// write and which event it saw.
class Stamp final : public AnalyticsPlugin {
public:
    void Execute(AnalyticsEvent& event) override { event.context["stamp"] = event.name; }
};

class LocalAnalyticsClientTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock is shared by the whole process, so the time left by an earlier test has to be
        // cleared before a client starts.
        gNow = 0;
    }
    AnalyticsConfiguration Config(int flushAt, double flushInterval) {
        AnalyticsConfiguration config;
        // A recognisable text, so that the logged messages can be searched for it.
        config.writeKey = "wk-secret-123";
        config.storageFolder = dataDir();
        config.flushAt = flushAt;
        config.flushInterval = flushInterval;
        config.clock = [] { return gNow.load(); };
        return config;
    }
    // A missing file gives an empty list, while a half-written line makes the parser throw and
    // fails the test.
    std::vector<Json> Outbox() {
        std::vector<Json> lines;
        std::ifstream file(dataDir() / LocalAnalyticsClient::kOutboxPath);
        for (std::string line; std::getline(file, line);)
            lines.push_back(Json::parse(line));
        return lines;
    }
};

TEST_F(LocalAnalyticsClientTest, WritesEachCallAsOneLineAfterThePlugins) {
    LocalAnalyticsClient client(Config(1, 10));
    client.AddPlugin(std::make_shared<Stamp>());
    client.Track("Game Completed", {{"packageName", ""}});
    client.Screen("Game Onboarding", Json::object());
    client.Identify("user-1", {{"trait", 1}});
    client.Group("group-1", Json::object());
    client.Shutdown();

    auto lines = Outbox();
    ASSERT_EQ(lines.size(), 4u);
    // The whole text can be compared because ordered_json keeps the keys in the order in which
    // they were written.
    EXPECT_EQ(lines[0].dump(),
              R"({"sequence":1,"type":"track","event":"Game Completed","properties":{"packageName":""},)"
              R"("context":{"stamp":"Game Completed"}})");
    const char* types[] = {"track", "screen", "identify", "group"};
    const char* names[] = {"Game Completed", "Game Onboarding", "user-1", "group-1"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["sequence"], i + 1);
        EXPECT_EQ(lines[i]["type"], types[i]);
        // A track call stores its name under "event", the other three under "name".
        EXPECT_EQ(lines[i][i == 0 ? "event" : "name"], names[i]);
        EXPECT_EQ(lines[i]["context"]["stamp"], names[i]);
    }
    EXPECT_EQ(CountLogs("local stand-in"), 1);
    for (const auto& message : Messages())
        EXPECT_EQ(message.find("wk-secret-123"), std::string::npos) << message;
}

TEST_F(LocalAnalyticsClientTest, DeliversOnceFlushAtEventsWait) {
    LocalAnalyticsClient client(Config(3, 1000));
    client.Track("a", Json::object());
    client.Track("b", Json::object());
    // Two events are below the limit of three and the clock stands still, so running into the
    // timeout is the expected result.
    EXPECT_FALSE(client.WaitForDelivered(1, 50ms));
    client.Track("c", Json::object());
    EXPECT_TRUE(client.WaitForDelivered(3, 10s));
    EXPECT_EQ(Outbox().size(), 3u);
}

TEST_F(LocalAnalyticsClientTest, DeliversOnceTheIntervalPassedOnItsClock) {
    LocalAnalyticsClient client(Config(100, 10));
    client.Track("a", Json::object());
    // One event is far from the limit of 100, so only the interval can trigger delivery. At 9.5 it
    // has not passed; at exactly 10 it has.
    gNow = 9.5;
    EXPECT_FALSE(client.WaitForDelivered(1, 50ms));
    gNow = 10;
    EXPECT_TRUE(client.WaitForDelivered(1, 5s));
}

TEST_F(LocalAnalyticsClientTest, ShutdownWritesEverythingQueued) {
    // 50 events stay below the limit of 100 and the clock does not move, which leaves Shutdown as
    // the cause of the write.
    LocalAnalyticsClient client(Config(100, 1000));
    for (int i = 0; i < 50; ++i)
        client.Track("e" + std::to_string(i), Json::object());
    client.Shutdown();
    auto lines = Outbox();
    ASSERT_EQ(lines.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(lines[size_t(i)]["event"], "e" + std::to_string(i));
    client.Track("late", Json::object());
    EXPECT_TRUE(HasLog("has shut down", LogLevel::Warning));
}

TEST_F(LocalAnalyticsClientTest, UnwritableOutboxLogsOneErrorAndKeepsTheEvents) {
    // A file where the outbox's folder belongs.
    std::ofstream(dataDir() / "analytics") << "in the way";
    LocalAnalyticsClient client(Config(1, 1000));
    ExpectError("cannot be written");
    client.Track("a", Json::object());
    // The worker's pace is the machine's, not the frames': wait for it in real time.
    ASSERT_TRUE(client.WaitForKept(1, 10s));
    client.Track("b", Json::object());
    client.Flush();
    ASSERT_TRUE(client.WaitForKept(2, 10s));
    // The worker's error is logged on the main thread at the end of a frame.
    StepFrames(1);
    // Both attempts have failed by now, but the error is reported once and not per attempt.
    EXPECT_EQ(CountLogs("cannot be written", LogLevel::Error), 1);

    std::filesystem::remove(dataDir() / "analytics");
    // With the obstacle gone, the kept events go out in their original order, ahead of "c".
    client.Flush();
    EXPECT_TRUE(client.WaitForDelivered(2, 5s));
    client.Track("c", Json::object());
    client.Shutdown();
    auto lines = Outbox();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "a");
    EXPECT_EQ(lines[1]["event"], "b");
    EXPECT_EQ(lines[2]["event"], "c");
}

TEST_F(LocalAnalyticsClientTest, AnOutboxLedOutOfTheDataFolderIsRefusedAndNothingIsWrittenThere) {
    namespace fs = std::filesystem;
    // Lies beside the data folder and carries its name, so it is outside what the client may write
    // to but still tied to this test.
    const fs::path outside = dataDir().parent_path() / (dataDir().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "notes.txt") << "mine";
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"the outbox a link to a file",
         [&] {
             fs::create_directories(dataDir() / "analytics");
             fs::create_symlink(outside / "notes.txt", dataDir() / LocalAnalyticsClient::kOutboxPath);
         }},
        {"its folder a link to a folder",
         [&] { fs::create_directory_symlink(outside, dataDir() / "analytics"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case planted. A link is removed itself and not followed, so the
        // notes file outside survives.
        fs::remove_all(dataDir() / "analytics");
        c.plant();
        ClearLogs();
        LocalAnalyticsClient client(Config(1, 1000));
        ExpectError("cannot be written");
        client.Track("a", Json::object());
        ASSERT_TRUE(client.WaitForKept(1, 10s));
        StepFrames(1);
        EXPECT_EQ(CountLogs(LocalAnalyticsClient::kOutboxPath, LogLevel::Error), 1);
        // Shutdown is the client's last chance to write, so the outside folder is inspected only
        // after it.
        client.Shutdown();
        EXPECT_EQ(ReadWhole(outside / "notes.txt"), "mine");
        // The notes file must still be the single entry.
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
    }
    fs::remove_all(dataDir() / "analytics");
    fs::remove_all(outside);
}

} // namespace
} // namespace engine::services
