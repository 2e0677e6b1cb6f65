/*
 * Gives each test its own engine, data folder and log capture, and turns logged errors into test
 * results. SetUp clears static state, installs the log sink and only then makes the engine, so
 * start-up messages are caught; TearDown destroys the engine while the sink still listens, then
 * reports what was unexpected or never came. Tests move time on only by stepping frames.
 */
#include "support/EngineTest.h"

#include "engine/core/StaticReset.h"
#include "engine/save/SaveKeyCache.h"
#include "game/gadgets/GadgetTemplates.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace engine::testing {

// An override may change any option but the data folder, which SetUp sets afterwards.
EngineConfig EngineTest::MakeConfig() {
    EngineConfig config;
    config.headless = true;
    config.fixedStepNs = kDefaultFixedStepNs;
    config.seed = 1;
    return config;
}

void EngineTest::SetUp() {
    StaticReset::RunAll();
    // The catalogue names the gadgets' templates, so every fixture that builds it needs them.
    GadgetTemplates::Install();
    auto base = std::filesystem::temp_directory_path();
    std::random_device device;
    // Two random numbers make a clash unlikely between test processes that share the temporary
    // folder.
    dataDir_ = base / ("zuri-test-" + std::to_string(device()) + std::to_string(device()));
    std::filesystem::create_directories(dataDir_);
    Log::SetMinimumLevel(LogLevel::Debug);
    auto records = records_;
    // The sink holds this fixture's address, so TearDown must remove it before the fixture goes
    // away.
    Log::SetSink([this, records](const LogRecord& record) {
        records->push_back(record);
        if (record.level != LogLevel::Error)
            return;
        // Each error uses up one matching expectation, the earliest registered. Two errors with
        // the same text therefore need two ExpectError calls, made before the errors are logged.
        auto it = std::find_if(expectedErrors_.begin(), expectedErrors_.end(), [&](const std::string& text) {
            return record.message.find(text) != std::string::npos;
        });
        if (it != expectedErrors_.end())
            expectedErrors_.erase(it);
        else
            unexpectedErrors_.push_back(record.line);
    });
    EngineConfig config = MakeConfig();
    config.dataDir = dataDir_;
    engine_ = std::make_unique<Engine>(config);
}

void EngineTest::TearDown() {
    engine_.reset();
    // As the program does before it exits: a key derived ahead for a file the test never wrote ends
    // on its worker, so that none of the worker's OpenSSL state outlives the test.
    save::SaveKeyCache::WaitIdle(std::chrono::seconds(5));
    // Runs again after the engine is gone, so that nothing static carries over into the next test.
    StaticReset::RunAll();
    Log::SetSink(nullptr);
    Log::SetMinimumLevel(LogLevel::Info);
    // With an error code, a folder that can't be removed doesn't throw and hide the results
    // reported below.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    for (auto& line : unexpectedErrors_)
        ADD_FAILURE() << "Unexpected error: " << line;
    for (auto& text : expectedErrors_)
        ADD_FAILURE() << "Expected an error containing \"" << text << "\", none came";
}

void EngineTest::ShutdownEngine() {
    engine_->Shutdown();
}

void EngineTest::StepFrames(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i)
        engine_->Step();
}

void EngineTest::StepSeconds(double seconds) {
    int64_t step = engine_->config().fixedStepNs;
    auto ns = static_cast<int64_t>(std::nearbyint(seconds * 1e9));
    // Whole-number division rounded up: at 1/64 s, 15625000 ns, a request for 0.1 s is 6.4 steps
    // and runs 7 frames.
    StepFrames((ns + step - 1) / step);
}

bool EngineTest::StepUntil(const std::function<bool()>& predicate, int64_t maxFrames) {
    for (int64_t i = 0; i < maxFrames; ++i) {
        if (predicate())
            return true;
        engine_->Step();
    }
    // Looks once more after the last frame, so a condition met by that frame counts. With
    // maxFrames 0 this is the only check.
    return predicate();
}

void EngineTest::RegisterScene(const std::string& name, SceneBuilder builder, const std::string& folder) {
    SceneManager::Register(name, folder, std::move(builder));
}

Scene* EngineTest::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    SceneManager::LoadScene(name, mode);
    return SceneManager::GetSceneByName(name);
}

void EngineTest::ExpectError(const std::string& text) {
    expectedErrors_.push_back(text);
}

std::vector<std::string> EngineTest::Messages(std::optional<LogLevel> level) const {
    std::vector<std::string> result;
    for (auto& record : *records_)
        if (!level || record.level == *level)
            result.push_back(record.message);
    return result;
}

bool EngineTest::HasLog(const std::string& text, std::optional<LogLevel> level) const {
    return CountLogs(text, level) > 0;
}

// Counts records, not occurrences: a message that holds the text twice adds one.
int EngineTest::CountLogs(const std::string& text, std::optional<LogLevel> level) const {
    int count = 0;
    for (auto& record : *records_)
        if ((!level || record.level == *level) && record.message.find(text) != std::string::npos)
            ++count;
    return count;
}

void EngineTest::ClearLogs() {
    // Empties only the captured records; errors already noted as unexpected still fail the test.
    records_->clear();
}

} // namespace engine::testing
