/*
 * Checks how FirebaseController gets from its start to being ready: it checks dependencies,
 * fetches and activates remote values, applies them to its fields and writes the monitoring
 * options to a file. A fake service can fail or wait at each of these service steps, and the
 * controller has to become ready all the same, keeping its defaults when no values were activated.
 * The service must be installed before the controller starts. The rules for comparing versions are
 * tested apart from this flow.
 */
#include "game/services/FirebaseController.h"
#include "engine/async/Waits.h"
#include "engine/services/LocalRemoteConfig.h"
#include "support/EngineTest.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;
using engine::services::DependencyStatus;
using engine::services::LastFetchStatus;
using engine::services::RemoteConfig;

// A configuration service that fails where a test says.
class FakeRemoteConfig final : public RemoteConfig {
public:
    // The defaults of these fields describe a run that succeeds; a test changes the one it needs
    // before it calls Start.
    DependencyStatus dependencies = DependencyStatus::Available;
    bool throwInDependencies = false;
    LastFetchStatus fetchStatus = LastFetchStatus::Success;
    // The number of frames the fetch stays pending. A large number holds the flow open, so a test
    // can look at the controller before it is ready.
    int fetchFrames = 1;
    bool throwInActivate = false;
    // Delivered only when fetchStatus is Success.
    Json values = Json::object();

    // The exception is thrown after a frame's wait, so it arises in a resumed coroutine and has to
    // reach the controller through its co_await.
    engine::Task<DependencyStatus> CheckDependencies() override {
        co_await engine::NextFrame();
        if (throwInDependencies)
            throw std::runtime_error("no services here");
        co_return dependencies;
    }
    // The values are received before the final status is set, so whoever sees Success also finds
    // the data. A failing fetch ends normally and is known by its status alone, without an
    // exception.
    engine::Task<void> Fetch(int64_t) override {
        SetFetchStatus(LastFetchStatus::Pending);
        co_await engine::DelayFrame(fetchFrames);
        if (fetchStatus == LastFetchStatus::Success)
            ReceiveFetched(values);
        SetFetchStatus(fetchStatus);
    }
    // Either throws after a frame or runs the base class's activation, so in the good case the
    // values take the real path.
    engine::Task<bool> Activate() override {
        if (throwInActivate) {
            co_await engine::NextFrame();
            throw std::runtime_error("activation refused");
        }
        const bool activated = co_await RemoteConfig::Activate();
        co_return activated;
    }
};

class FirebaseControllerTest : public engine::testing::EngineTest {
protected:
    // Replaces the current service and returns the fake, which a test can still adjust until the
    // controller starts.
    std::shared_ptr<FakeRemoteConfig> InstallFake() {
        auto fake = std::make_shared<FakeRemoteConfig>();
        RemoteConfig::Set(fake);
        return fake;
    }
    // One frame sets the controller going, but the flow takes more, so callers wait for IsReady
    // with StepUntil.
    FirebaseController* Start() {
        auto* controller =
            engine::GameObject::Create("FirebaseController")->AddComponent<FirebaseController>();
        StepFrames(1);
        return controller;
    }
};

TEST_F(FirebaseControllerTest, VersionTable) {
    struct Case {
        const char* version;
        const char* minimum;
        bool below;
    };
    // Parts are compared as numbers: 1.2.0 is below 1.10 because 2 is less than 10. A missing or
    // empty part counts as 0, so 2.0 equals 2.0.0 and "1..2" equals 1.0.2. Digits are read up to
    // the first other character: "1.2.0-beta" equals 1.2.0, and "v2" counts as 0. A part of twenty
    // nines is too large for 64 bits and must still rank above 1 instead of wrapping.
    const Case cases[] = {
        {"1.2.0", "1.10", true},
        {"1.3", "1.2.5", false},
        {"1.2", "1.2.1", true},
        {"2.0", "2.0.0", false},
        {"1.0.0", "1.0", false},
        {"1.0.0", "99", true},
        {"1.0.0", "0.1", false},
        {"1.0.0", "99999999999999999999", true},
        {"99999999999999999999", "99999999999999999998", false},
        {"1.0", "00001.0000", false},
        {"", "0", false},
        {"", "1", true},
        {"1..2", "1.0.2", false},
        {"1..2", "1.0.3", true},
        {"v2", "1", true},
        {"1.2.3.4.5", "1.2.3.4.6", true},
        {"1.2.0-beta", "1.2.0", false},
        {"1.2.0-beta", "1.2.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirebaseController::IsVersionBelow(c.version, c.minimum), c.below)
            << c.version << " < " << c.minimum;
}

TEST_F(FirebaseControllerTest, FetchedValuesAreAppliedAndTheOptionsWritten) {
    auto fake = InstallFake();
    fake->values = {
        {"MinAppVersion", "99"}, {"CountryCodes", "IN,,BR,"},  {"BatchSize", 5},
        {"Env", "prod"},         {"MonitoringEnabled", false}, {"SessionSampleRate", int64_t(1) << 40}};
    FirebaseController* controller = Start();
    ASSERT_TRUE(StepUntil([&] { return controller->IsReady(); }, 20));
    EXPECT_EQ(controller->minAppVersion, "99");
    EXPECT_TRUE(controller->AppUpdateRequired());
    // Splitting keeps empty entries: "IN,,BR," gives four, with one between the two commas and one
    // after the last.
    EXPECT_EQ(controller->countryCodes, (std::vector<std::string>{"IN", "", "BR", ""}));
    EXPECT_EQ(controller->RemoteConfigDictionary().at("CountryCodes").StringValue(), "IN,,BR,");
    // The dictionary holds MinAppVersion and CountryCodes, the latter as unsplit text; the other
    // four values go to the monitoring options.
    EXPECT_EQ(controller->RemoteConfigDictionary().size(), 2u);
    EXPECT_EQ(controller->monitoringOptions.batchSize, 5);
    // 2 to the power of 40 does not fit in 32 bits and is held at the largest value, 2147483647.
    // Plain truncation would give 0, as its low 32 bits are all zero.
    EXPECT_EQ(controller->monitoringOptions.sessionSampleRate, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(controller->monitoringOptions.enabled);
    EXPECT_TRUE(
        HasLog("FirebaseController.FetchComplete: Remote data loaded and ready for use. Last fetch time "));

    const auto path = dataDir() / "monitoring/options.json";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const Json options = Json::parse(text.str());
    EXPECT_EQ(options["env"], "prod");
    EXPECT_EQ(options["batchSize"], 5);
    // The log repeats the file's text exactly, followed by its path.
    EXPECT_TRUE(HasLog(text.str() + "\nPath: " + path.string()));
}

TEST_F(FirebaseControllerTest, EveryFailureEndsReadyWithTheDefaults) {
    struct Case {
        const char* name;
        std::function<void(FakeRemoteConfig&)> arrange;
        const char* error; // expected error text, or empty
        // Text expected in the log whether or not the case also expects an error.
        const char* log;
    };
    const Case cases[] = {
        {"fetch fails", [](FakeRemoteConfig& f) { f.fetchStatus = LastFetchStatus::Failure; }, "",
         "FirebaseController.FetchComplete: Unsuccessful fetch - LastFetchStatus: Failure."},
        {"dependencies throw", [](FakeRemoteConfig& f) { f.throwInDependencies = true; },
         "raised an exception: no services here", "raised an exception"},
        {"activation throws", [](FakeRemoteConfig& f) { f.throwInActivate = true; },
         "raised an exception: activation refused", "raised an exception"},
        {"dependencies missing, fetch fails",
         [](FakeRemoteConfig& f) {
             f.dependencies = DependencyStatus::UnavailableOther;
             f.fetchStatus = LastFetchStatus::Failure;
         },
         "failed to initialise", "Unsuccessful fetch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fake = InstallFake();
        // Each case offers a version of 99, so finding "1.0" afterwards shows that the fetched
        // value was not applied.
        fake->values = {{"MinAppVersion", "99"}};
        c.arrange(*fake);
        // Tests the first character: an empty text means the case logs no error, as with the plain
        // failed fetch.
        if (*c.error)
            ExpectError(c.error);
        FirebaseController* controller = Start();
        ASSERT_TRUE(StepUntil([&] { return controller->IsReady(); }, 20));
        EXPECT_TRUE(HasLog(c.log));
        EXPECT_EQ(controller->minAppVersion, "1.0");
        EXPECT_FALSE(controller->AppUpdateRequired());
        // The data folder is shared by all cases, so a file written by one of them would also show
        // up in the next.
        EXPECT_FALSE(std::filesystem::exists(dataDir() / "monitoring/options.json"));
        engine::DestroyImmediate(controller->gameObject());
    }
}

// Covers the two ways of having no data: no configuration file given, and a given file that
// doesn't exist. Neither is an error; each leaves a log line and the default version.
TEST_F(FirebaseControllerTest, NoServerFileEndsReadyWithTheDefaults) {
    FirebaseController* controller = Start();
    ASSERT_TRUE(StepUntil([&] { return controller->IsReady(); }, 20));
    EXPECT_TRUE(HasLog("no --remote-config file"));
    EXPECT_EQ(controller->minAppVersion, "1.0");

    RemoteConfig::Set(std::make_shared<engine::services::LocalRemoteConfig>(dataDir() / "missing.json"));
    FirebaseController* second = Start();
    ASSERT_TRUE(StepUntil([&] { return second->IsReady(); }, 20));
    EXPECT_TRUE(HasLog("does not exist"));
    EXPECT_EQ(second->minAppVersion, "1.0");
}

TEST_F(FirebaseControllerTest, ReadyOnlyOnceTheFlowEndsEvenAfterADependencyFailure) {
    auto fake = InstallFake();
    fake->dependencies = DependencyStatus::UnavailableOther;
    // A slow fetch leaves a long stretch between the logged dependency failure and the end of the
    // flow.
    fake->fetchFrames = 30;
    fake->values = {{"MinAppVersion", "99"}};
    ExpectError("failed to initialise");
    FirebaseController* controller = Start();
    // Stops at the frame in which the failure is logged. From here the fetch still needs its 30
    // frames, and the loop checks before each step that the controller isn't ready early.
    ASSERT_TRUE(StepUntil([&] { return HasLog("failed to initialise"); }, 5));
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_FALSE(controller->IsReady()) << frame;
        StepFrames(1);
    }
    ASSERT_TRUE(StepUntil([&] { return controller->IsReady(); }, 5));
    // Missing dependencies don't end the flow: the fetch still runs and its values are applied, so
    // the update is required.
    EXPECT_EQ(controller->minAppVersion, "99");
    EXPECT_TRUE(controller->AppUpdateRequired());
}

} // namespace
