// One `SegmentAPI.Track` on the main thread while the client's worker writes the outbox (budget
// 20 us per call): the merge, the two log lines (formatted, then dropped by the sink) and the hand-off.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/SegmentAPI.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

void TrackWhileTheWorkerWrites(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("zuri-bench-analytics-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    engine::Log::SetSink(
        [](const engine::LogRecord& record) { benchmark::DoNotOptimize(record.line.data()); });
    {
        engine::EngineConfig config;
        config.dataDir = dir;
        engine::Engine engine(config);
        engine::GameObject* object = engine::GameObject::Create("SegmentAPI");
        object->SetActive(false);
        auto* holder = object->AddComponent<DemoAppConfigHolder>();
        auto* api = object->AddComponent<SegmentAPI>();
        api->config = holder;
        object->SetActive(true);
        engine.Step();
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameId, SegmentAPI::ProductID);
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::GameName, SegmentAPI::ProductName);
        api->SetGlobalMetaData(SegmentAPI::MetaDataKeyNames::EventSource, api->GetEventSource());
        for (auto _ : state) {
            api->Track(SegmentAPI::Actions::InGameReviewClicked, {{"eventSource", "zuri_desktop"},
                                                                  {"buttonText", "Leave Rating"},
                                                                  {"screenName", "Custom Load Screen"}});
        }
        state.SetItemsProcessed(state.iterations());
    }
    engine::Log::SetSink(nullptr);
    fs::remove_all(dir);
}

} // namespace

// A fixed count keeps the outbox to some tens of megabytes.
BENCHMARK(TrackWhileTheWorkerWrites)->Iterations(50'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
