/*
 * Checks the file-backed remote configuration and the two store review services against the frame
 * loop. Each configuration test writes a server file into the test's data folder, sets defaults,
 * fetches and activates, then compares the values with those defaults. Answers arrive in a later
 * frame, so the tests look both before and after stepping. Installing a service changes what the
 * static Get or Create hands out afterwards.
 */
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/LocalStoreReview.h"
#include "engine/services/ScriptedStoreReview.h"
#include "support/EngineTest.h"

#include <fstream>
#include <string>

namespace engine::services {
namespace {

using Json = nlohmann::ordered_json;

// Runs on to the task's end and keeps its value.
template <class T>
Task<void> Capture(Task<T> task, std::optional<T>& out) {
    // The result is written through a reference, so the caller's optional must outlive the
    // returned task. The tests declare it before the task for that reason.
    out = co_await std::move(task);
}

class RemoteConfigTest : public testing::EngineTest {
protected:
    std::filesystem::path Write(const std::string& text) {
        auto path = dataDir() / "server.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Fetches and activates; the status after the fetch.
    LastFetchStatus FetchFrom(LocalRemoteConfig& config) {
        auto defaults =
            config.SetDefaults({{"MinAppVersion", "1.0"}, {"BatchSize", 1}, {"Rate", 0.5}, {"On", true}});
        StepFrames(1);
        auto fetch = config.Fetch(0);
        // The fetch is pending right after the call and finishes in the next frame, whether it
        // succeeds or fails.
        EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Pending);
        EXPECT_FALSE(fetch.IsCompleted());
        StepFrames(1);
        EXPECT_TRUE(fetch.IsCompleted());
        // Activation follows only a successful fetch and takes a frame of its own. After a failure
        // the defaults are what remains to be read.
        if (config.Info().lastFetchStatus == LastFetchStatus::Success) {
            auto activate = config.Activate();
            EXPECT_FALSE(activate.IsCompleted());
            StepFrames(1);
            EXPECT_TRUE(activate.IsCompleted());
        }
        return config.Info().lastFetchStatus;
    }
};

TEST_F(RemoteConfigTest, EveryUnusableServerFileFailsWithItsReason) {
    struct Case {
        const char* name;
        std::optional<std::string> contents; // none: no file
        bool giveFlag;
        const char* reason;
    };
    // The oversized text is valid JSON with a string of exactly the permitted size, so the nine
    // characters around it push the file over the limit. The deep one holds 40 nested arrays
    // inside an object and is well-formed too, so only the depth check can refuse it.
    const Case cases[] = {
        {"no flag", std::nullopt, false, "no --remote-config file"},
        {"missing", std::nullopt, true, "does not exist"},
        {"malformed", std::string("{\"MinAppVersion\": "), true, "not valid JSON"},
        {"array", std::string("[1, 2]"), true, "not an object"},
        {"oversized", "{\"k\": \"" + std::string(LocalRemoteConfig::kMaxFileBytes, 'x') + "\"}", true,
         "larger than 1048576 bytes"},
        {"deep", "{\"k\": " + std::string(40, '[') + std::string(40, ']') + "}", true, "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLogs();
        // Removes the file of the previous case, which the missing case would otherwise find.
        std::filesystem::remove(dataDir() / "server.json");
        std::optional<std::filesystem::path> path;
        // Without the flag the path stays empty, which is a different failure from a path that
        // leads to no file.
        if (c.giveFlag)
            path = c.contents ? Write(*c.contents) : dataDir() / "server.json";
        LocalRemoteConfig config(path);
        EXPECT_EQ(FetchFrom(config), LastFetchStatus::Failure);
        EXPECT_TRUE(HasLog(c.reason)) << c.reason;
        EXPECT_EQ(config.GetValue("MinAppVersion").StringValue(), "1.0");
    }
}

TEST_F(RemoteConfigTest, UnreadableServerFileFails) {
    // A folder where the file should be.
    std::filesystem::create_directories(dataDir() / "server.json");
    LocalRemoteConfig config(dataDir() / "server.json");
    EXPECT_EQ(FetchFrom(config), LastFetchStatus::Failure);
    EXPECT_TRUE(HasLog("the fetch failed", LogLevel::Warning));
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongTypeKeepTheirDefaults) {
    LocalRemoteConfig config(Write(
        R"({"MinAppVersion": 2, "BatchSize": 7, "Rate": 3, "On": "yes", "Extra": "x", "Big": 99999999999})"));
    EXPECT_EQ(FetchFrom(config), LastFetchStatus::Success);
    EXPECT_EQ(config.GetValue("MinAppVersion").StringValue(), "1.0");
    EXPECT_EQ(config.GetValue("BatchSize").LongValue(), 7);
    EXPECT_EQ(config.GetValue("Rate").DoubleValue(), 3.0);
    EXPECT_TRUE(config.GetValue("On").BooleanValue());
    EXPECT_EQ(config.GetValue("Extra").StringValue(), "x");
    EXPECT_EQ(config.GetValue("Big").LongValue(), 99999999999);
    EXPECT_TRUE(config.GetValue("Absent").isNull());
    EXPECT_TRUE(HasLog("\"MinAppVersion\" holds a number", LogLevel::Warning));
    EXPECT_TRUE(HasLog("\"On\" holds a string", LogLevel::Warning));
    // Exactly two keys are refused, so accepting the whole number for Rate must not log this
    // warning.
    EXPECT_EQ(CountLogs("the default stays"), 2);
    EXPECT_GT(config.Info().fetchTime.time_since_epoch().count(), 0);
}

TEST_F(RemoteConfigTest, TheEnginesServiceIsLocalUntilSet) {
    auto local = RemoteConfig::Get();
    EXPECT_NE(dynamic_cast<LocalRemoteConfig*>(local.get()), nullptr);
    auto other = std::make_shared<LocalRemoteConfig>(Write("{}"));
    RemoteConfig::Set(other);
    // Get must return the very object that was set, not merely one of the same type.
    EXPECT_EQ(RemoteConfig::Get(), other);
}

TEST_F(RemoteConfigTest, LocalStoreReviewIsNotSupportedOneFrameLater) {
    auto review = StoreReview::Create();
    std::optional<ReviewFlowResult> request;
    auto waiting = Capture(review->RequestReviewFlow(), request);
    EXPECT_FALSE(request);
    StepFrames(1);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->error, ReviewErrorCode::NotSupported);
    // An error comes without review info, so a caller has to look before using it.
    EXPECT_FALSE(request->info);
    std::optional<ReviewErrorCode> launch;
    auto launching = Capture(review->LaunchReviewFlow({}), launch);
    StepFrames(1);
    EXPECT_EQ(launch, ReviewErrorCode::NotSupported);
}

TEST_F(RemoteConfigTest, ScriptedStoreReviewAnswersItsCodes) {
    // The script is shared with the installed service, so the test can set the answers and
    // afterwards read the calls that were made.
    auto script = std::make_shared<ScriptedStoreReview::Script>();
    script->launchError = ReviewErrorCode::NetworkError;
    script->frames = 3;
    // Must come before Create, which picks the service at that moment.
    ScriptedStoreReview::Install(script);
    auto review = StoreReview::Create();
    std::optional<ReviewFlowResult> request;
    auto waiting = Capture(review->RequestReviewFlow(), request);
    // With three frames set, two steps bring nothing and the third brings the answer.
    StepFrames(2);
    EXPECT_FALSE(request);
    StepFrames(1);
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->info);
    std::optional<ReviewErrorCode> launch;
    auto launching = Capture(review->LaunchReviewFlow(*request->info), launch);
    // The launch waits the same three frames, but ends with the network error although the request
    // before it succeeded.
    StepFrames(3);
    EXPECT_EQ(launch, ReviewErrorCode::NetworkError);
    EXPECT_EQ(script->calls, (std::vector<std::string>{"request", "launch"}));
}

} // namespace
} // namespace engine::services
