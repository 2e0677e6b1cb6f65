// The developer tools' costs: one log line taken by the console's buffer with its window closed
// (budget 2 us), a frame with the window open over 2,000 lines (0.5 ms, the whole headless frame
// measured), the speed-run label's formatting of one frame (0.05 ms, allocation-free once its
// text has grown), the summary over 1,000 stored play-test sessions of 200 entries (100 ms), and the
// tile merge of a 100 x 100 map of four kinds (200 ms for the press).

#include "devtools/TilesOptimization.h"
#include "devtools/playtest/PlaytestAnalyzer.h"
#include "devtools/playtest/PlaytestOnScreenInfo.h"
#include "devtools/playtest/PlaytestRecorder.h"
#include "devtools/playtest/PlaytestRecords.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/TileMap.h"
#include "engine/services/LogConsole.h"
#include "engine/ui/ConsoleWindow.h"
#include "game/services/LevelTimer.h"
#include "game/services/VeskSave.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

namespace fs = std::filesystem;

// An engine over a data folder of its own. The random number in the folder's name keeps runs at
// the same time from sharing files.
struct TempEngine {
    fs::path dir =
        fs::temp_directory_path() / ("zuri-bench-devtools-" + std::to_string(std::random_device{}()));
    std::unique_ptr<engine::Engine> engine;
    TempEngine() {
        fs::create_directories(dir);
        engine::EngineConfig config;
        config.dataDir = dir;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
    }
    ~TempEngine() {
        // The engine has to go first: members are destroyed only after this body, so without the
        // reset it would still be alive while its folder is deleted.
        engine.reset();
        fs::remove_all(dir);
    }
};

void BM_ConsoleLogLine(benchmark::State& state) {
    engine::Log::SetSink(
        [](const engine::LogRecord& record) { benchmark::DoNotOptimize(record.line.data()); });
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    TempEngine scope;
    // The lines below are Info under a Warning minimum, so the console has to exist before the
    // loop for its buffer to take them.
    engine::LogConsole::SetExists(true);
    int64_t i = 0;
    for (auto _ : state)
        engine::Log::Info("a line of the game's log, number {}", ++i);
    state.SetItemsProcessed(state.iterations());
    // The sink and the level are shared by the whole process. They are put back because later
    // benchmarks run in it too, and the next one logs Info lines to fill its window.
    engine::Log::SetSink(nullptr);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
}

// The window open over a full buffer: a frame without a new line lays out only the visible rows and
// allocates nothing.
void BM_ConsoleWindowFrame(benchmark::State& state) {
    engine::Log::SetSink(
        [](const engine::LogRecord& record) { benchmark::DoNotOptimize(record.line.data()); });
    TempEngine scope;
    engine::ui::ConsoleWindow::Create();
    // Fills the buffer before the window is shown, so that no new line arrives during the measured
    // frames.
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::Log::Info("a line of the game's log, number {}", i);
    engine::LogConsole::ShowWindow();
    // Two frames run uncounted, so that what the window allocates on first being shown stays out
    // of the figure.
    scope.engine->Step();
    scope.engine->Step();
    const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
    for (auto _ : state)
        scope.engine->Step();
    state.counters["allocations/frame"] = double(zuri::testing::AllocationsAndSlabBlocks() - before) /
                                          double(std::max<int64_t>(1, state.iterations()));
    // The window's state is not tied to this engine object, so it is closed explicitly before the
    // next benchmark.
    engine::LogConsole::HideWindow();
    engine::Log::SetSink(nullptr);
}

void BM_SpeedRunLabelFrame(benchmark::State& state) {
    LevelTimer::WorldKey = "W01";
    std::string text;
    float seconds = 65.347f;
    // Formats once before counting, so that the text's buffer has already grown and the loop can
    // reuse it.
    PlaytestOnScreenInfo::FormatTimes(text, true);
    const int64_t before = zuri::testing::Allocations();
    for (auto _ : state) {
        // Both times move on each pass, 65.347 to 65.363 first, so the label is formatted from new
        // values every time.
        LevelTimer::SpeedRunPastTime = seconds += 0.016f;
        LevelTimer::LevelPastTime = seconds;
        PlaytestOnScreenInfo::FormatTimes(text, true);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["allocations/frame"] =
        double(zuri::testing::Allocations() - before) / double(std::max<int64_t>(1, state.iterations()));
}

// Writes the sessions to a file once, untimed, then measures only the analysis. With the argument
// 1000 that makes 1000 x 200 = 200,000 entries.
void BM_AnalyzeAll(benchmark::State& state) {
    TempEngine scope;
    const int sessions = int(state.range(0));
    auto file = VeskSave::GetCache(PlaytestRecorder::FILE_PATH, false);
    std::vector<std::string> keys;
    const int64_t start = PlaytestTime::FromCivil(2024, 3, 5, 14, 7, 9, 0).milliseconds;
    for (int s = 0; s < sessions; ++s) {
        PlaytestSessionData session{{start + int64_t(s) * 1000}, {}, 0};
        for (int e = 0; e < 200; ++e) {
            // Every twentieth entry starts a new level, so a session covers L0 to L9. The others
            // cycle through the type values 1 to 4: entry 21 belongs to L1 and has type 1 + 21 % 4
            // = 2.
            const auto type = e % 20 == 0 ? PlaytestEntryType::Start : PlaytestEntryType(1 + e % 4);
            session.entries.push_back(
                {type, {start + int64_t(s) * 1000 + e * 500}, "L" + std::to_string(e / 20), 1 + e % 5});
        }
        // The index keeps the keys distinct even if two sessions gave the same GetKey, as a
        // repeated key would not add a session.
        keys.push_back(session.GetKey() + "_" + std::to_string(s));
        file->Save(keys.back(), session);
    }
    file->Save(PlaytestRecorder::SESSION_KEY_LIST, keys);
    VeskSave::SaveCache(PlaytestRecorder::FILE_PATH);
    // Checks that the records come back through the text path. Otherwise the timing would be that
    // of another path, so the benchmark is skipped with an error.
    if (const auto records = PlaytestRecords::Read(); !records || !records->readFromText()) {
        state.SkipWithError("the records were not read from the text");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PlaytestAnalyzer::AnalyzeAllText(keys));
}

void BM_OptimizeTiles(benchmark::State& state) {
    const int side = int(state.range(0));
    std::optional<TempEngine> scope;
    for (auto _ : state) {
        // Each pass needs a fresh, unmerged map, so the engine and tiles are rebuilt with the
        // clock stopped.
        state.PauseTiming();
        scope.reset();
        // TempEngine can be neither copied nor moved, so the new one is built in place inside the
        // optional.
        scope.emplace();
        // OptimizeTiles is given no map as an argument, so the object carries the name constant of
        // TilesOptimization.
        engine::GameObject* root = engine::GameObject::Create(TilesOptimization::kTileMapName);
        auto* map = root->AddComponent<engine::TileMap>();
        std::vector<std::shared_ptr<engine::Tile>> kinds;
        for (const char* name : {"Ground", "Rock", "Grass", "Metal"})
            kinds.push_back(std::make_shared<engine::Tile>(engine::Tile{name, engine::Color::white()}));
        // Lays the kinds out in blocks 7 tiles wide and 5 high, which gives the merge rectangles
        // to find. Tile (14, 5) gets (2 + 1) % 4 = 3, Metal.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                map->SetTile({x, y, 0}, kinds[size_t((x / 7 + y / 5) % 4)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(TilesOptimization::OptimizeTiles());
    }
    scope.reset();
}

} // namespace

BENCHMARK(BM_ConsoleLogLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleWindowFrame)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeedRunLabelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyzeAll)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
// The fixed count of 3 also limits the untimed rebuilding, which happens once per pass. "100x100"
// is only a label; the side comes from Arg(100).
BENCHMARK(BM_OptimizeTiles)->Arg(100)->ArgName("100x100")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
