// The map designer's work on a map of N level nodes: a new map's layout (order, snake, chain,
// groups), the title walk and a save of the map file without the frame waits; and in the "Level
// Design" scene, the opening of a folder of N levels as a new map and as a stored one, a frame of
// the open map with the pointer moving and a frame of a group move of every node (with their heap
// allocations). The argument is the node count.

#include "Drumel.Common/CameraManager.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/map/MapData.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"
#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"
#include "Vesk.LD.Runtime/library/map/MdToolControl.h"
#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "app/LevelDesignScene.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/AtomicFile.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/gadgets/GadgetTemplates.h"

#include "bench/HeadlessEditor.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

// Measures the map designer at two levels. The plain benchmarks call the layout, the title walk
// and the save directly on nodes made by Levels. The scene benchmarks build a MapRun, which writes
// a folder of levels, starts a headless engine and drives the designer's tasks by stepping frames.
// Heap use is the difference of two counter readings taken close around the measured call, so
// setup and pointer moves stay out of it. Whatever a benchmark needs open, stored or selected has
// to be in place before its timed loop.
ZURI_COUNTING_ALLOCATOR()

namespace {

// Numbered levels for the chain, a third of them untagged or tagged extras beside it.
MdLevelDataList Levels(int count) {
    // Uids run from 1 to count, so the start node that BM_Titles adds with uid -1 clashes with
    // none of them.
    MdLevelDataList nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<MdLevelData>(MdNodeType::MainLevel, i + 1);
        // With i = 0, 1, 2, 3 the names are "L01 Room 0", "L02 Room 1", "Room 2 #2" and "L04 Room
        // 3", so the numbering has a gap at every third level. The name always contains i, which
        // keeps names distinct; MapRun relies on that when it makes one folder per name.
        node->levelName =
            i % 3 == 2 ? fmt::format("Room {} #{}", i, i % 7) : fmt::format("L{:02} Room {}", i + 1, i);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// Turns a total over the whole loop into a mean per pass. Call it after the loop, when the
// iteration count is final.
void CountAllocations(benchmark::State& state, int64_t allocations) {
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

void BM_LayOutNewMap(benchmark::State& state) {
    const MdLevelDataList source = Levels(int(state.range(0)));
    int64_t allocations = 0;
    for (auto _ : state) {
        // Each pass lays out fresh nodes that carry only uid and name, so no pass starts from the
        // result of the one before. Copying happens with the clock stopped and before the counter
        // is read.
        state.PauseTiming();
        MdLevelDataList nodes;
        for (const auto& node : source) {
            auto copy = std::make_shared<MdLevelData>(MdNodeType::MainLevel, node->uid);
            copy->levelName = node->levelName;
            nodes.push_back(std::move(copy));
        }
        state.ResumeTiming();
        const int64_t before = zuri::testing::Allocations();
        MdMapLayout::LayOutNewMap(nodes, 42.0f);
        allocations += zuri::testing::Allocations() - before;
        benchmark::DoNotOptimize(nodes);
    }
    CountAllocations(state, allocations);
}

// The layout runs once, untimed, and every pass then walks the same list. The start node joins
// after the layout, so the layout never sees it, and it is linked to the first node, which
// requires a count of at least one.
void BM_Titles(benchmark::State& state) {
    MdLevelDataList nodes = Levels(int(state.range(0)));
    MdMapLayout::LayOutNewMap(nodes, 42.0f);
    auto start = std::make_shared<MdLevelData>(MdNodeType::Start, -1);
    start->ConnectLevel(nodes.front());
    nodes.push_back(start);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::Allocations();
        MdMapTitles::UpdateDisplayTitles(nodes, false);
        allocations += zuri::testing::Allocations() - before;
    }
    CountAllocations(state, allocations);
}

// Only the save is inside the loop; the map is laid out once and written to the same folder again
// on every pass.
void BM_SaveMap(benchmark::State& state) {
    std::random_device device;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("zuri-bench-map-" + std::to_string(device()));
    std::filesystem::create_directories(dataDir / "Levels" / "Fuzz");
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    {
        // This inner scope ends the map first and then the engine, both before the directory below
        // them is removed.
        engine::EngineConfig config;
        config.dataDir = dataDir;
        engine::Engine run(config);
        MdLevelDataList nodes = Levels(int(state.range(0)));
        MdMapLayout::LayOutNewMap(nodes, 42.0f);
        MapData map(nodes);
        map.SetFolderPath((dataDir / "Levels" / "Fuzz").string());
        int64_t allocations = 0;
        for (auto _ : state) {
            const int64_t before = zuri::testing::Allocations();
            benchmark::DoNotOptimize(MdDataManager::SaveMapData(map));
            allocations += zuri::testing::Allocations() - before;
        }
        CountAllocations(state, allocations);
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// The editor scene over a folder "Levels/World 2" of N empty levels, named as `Levels` names them.
struct MapRun {
    // The order matters: the content directory is set before the engine starts, and the level
    // files are on disk before ReadFolder looks for them. The scene gets three frames before the
    // folder is read and the designer is looked up.
    explicit MapRun(int count) {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() / ("zuri-bench-map-run-" + std::to_string(getpid()));
        // The directory name depends only on the process id, so every MapRun in this process uses
        // the same one. It is cleared first, and two runs must not exist at once.
        std::filesystem::remove_all(dataDir);
        folder = dataDir / "Levels" / "World 2";
        engine = StartHeadlessEngine(dataDir);
        for (const auto& node : Levels(count)) {
            LevelData level(node->levelName);
            std::filesystem::create_directories(folder / node->levelName);
            engine::save::WriteFileAtomic(folder / node->levelName / "main.zlv", level.WriteFile());
        }
        LoadLevelDesignScene();
        StepFrames(3);
        LdDataManager::ReadFolder(folder.string());
        control = engine::GameObject::FindObjectOfType<MdToolControl>(true);
    }
    ~MapRun() {
        // Reset by hand because members are destroyed only after this body, which would delete the
        // folder under a running engine.
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine->Step();
    }
    // Steps until the task ends; false after 20,000 frames or when it failed.
    bool Run(engine::Task<void> task) {
        // Tasks advance as frames are stepped. One that is already complete on entry costs no
        // frame, which keeps the frame counters honest.
        for (int i = 0; i < 20000 && !task.IsCompleted(); ++i)
            engine->Step();
        return task.IsCompleted() && task.IsCompletedSuccessfully();
    }
    bool Open() {
        // The designer's object is activated before its task starts, since the lookup also accepts
        // an inactive one.
        control->gameObject()->SetActive(true);
        return Run(control->OpenMapAsync(LdDataManager::ReadingFolderPath)) && control->IsOpen();
    }
    bool Close() { return Run(control->ExitMapEditAsync()); }
    bool Save() { return Run(control->SaveMapAsync()); }
    // The pointer at a world point, in the screen pixels the input poll takes, the view centred there.
    engine::Vector2 ScreenOf(engine::Vector3 world) {
        CameraManager::SafeHardLookAt(world);
        // Two frames pass between moving the camera and projecting the point, so the projection
        // uses the new view. A viewport point of (0.5, 0.5) on a 1280 by 720 screen becomes (640,
        // 360).
        StepFrames(2);
        const engine::Vector3 viewport = engine::Camera::main()->WorldToViewportPoint(world);
        const engine::Vector2Int size = WorldGrid::ScreenPixelSize();
        return {viewport.x * float(size.x), viewport.y * float(size.y)};
    }

    std::filesystem::path dataDir;
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    // Not owned: it belongs to the scene and is invalid once the engine is reset. It stays null
    // when the scene has no designer, so benchmarks check it before calling Open.
    MdToolControl* control = nullptr;
};

// Opening as a new map, the frame waits (game time, one frame each at the headless step) included.
void BM_BuildMap(benchmark::State& state) {
    // Save is not called here, unlike in BM_LoadMap. Every pass closes the map again, so the next
    // one starts from a closed designer.
    MapRun run(int(state.range(0)));
    if (!run.control) {
        state.SkipWithError("no map designer in the scene");
        return;
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t start = engine::Time::frameCount();
        const int64_t before = zuri::testing::Allocations();
        if (!run.Open()) {
            state.SkipWithError("the map did not open");
            return;
        }
        allocations += zuri::testing::Allocations() - before;
        frames += engine::Time::frameCount() - start;
        state.PauseTiming();
        const bool closed = run.Close();
        // The clock resumes before the result is checked, so the error path also leaves each pause
        // matched.
        state.ResumeTiming();
        if (!closed) {
            state.SkipWithError("the map did not close");
            return;
        }
    }
    CountAllocations(state, allocations);
    state.counters["frames"] = double(frames) / double(state.iterations());
}

// Opening the stored map of the same folder.
void BM_LoadMap(benchmark::State& state) {
    MapRun run(int(state.range(0)));
    // Evaluated left to right: the null check guards the calls, and the map must be open to be
    // saved. It ends closed, with the file stored, ready for the first timed Open.
    if (!run.control || !run.Open() || !run.Save() || !run.Close()) {
        state.SkipWithError("the map was not built and saved");
        return;
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t start = engine::Time::frameCount();
        const int64_t before = zuri::testing::Allocations();
        if (!run.Open()) {
            state.SkipWithError("the map did not open");
            return;
        }
        allocations += zuri::testing::Allocations() - before;
        frames += engine::Time::frameCount() - start;
        state.PauseTiming();
        const bool closed = run.Close();
        state.ResumeTiming();
        if (!closed) {
            state.SkipWithError("the map did not close");
            return;
        }
    }
    CountAllocations(state, allocations);
    state.counters["frames"] = double(frames) / double(state.iterations());
}

// A whole frame of the open map: the input loop with the pointer circling, the drawing submitted.
void BM_MapFrame(benchmark::State& state) {
    MapRun run(int(state.range(0)));
    if (!run.control || !run.Open()) {
        state.SkipWithError("the map did not open");
        return;
    }
    const engine::Vector2 centre = run.ScreenOf(run.control->mdUnits.front()->Position());
    float angle = 0.0f;
    auto move = [&] {
        // A tenth of a radian on a 40 pixel radius moves the pointer about 4 pixels a frame, and a
        // full circle takes about 63 frames.
        angle += 0.1f;
        engine::Input::SetMousePosition(
            {centre.x + 40.0f * std::cos(angle), centre.y + 40.0f * std::sin(angle)});
    };
    // Sixty untimed frames cover nearly one circle, so first-time work along that path is mostly
    // done before counting starts. The angle carries on into the timed loop.
    for (int i = 0; i < 60; ++i) {
        move();
        run.engine->Step();
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        move();
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

// A frame of a group move of every node: the left button held on a selected node, the pointer
// going back and forth along a row.
void BM_GroupMoveFrame(benchmark::State& state) {
    MapRun run(int(state.range(0)));
    if (!run.control || !run.Open()) {
        state.SkipWithError("the map did not open");
        return;
    }
    MdToolUpdateLoop* loop = run.control->mdToolUpdateLoop.Get();
    MdUnit* first = run.control->mdUnits.front().Get();
    for (const auto& unit : run.control->mdUnits) {
        // The selection is written directly, without clicks. The loop's list and each unit's own
        // flag are set together so that they agree.
        loop->groupSelectUnits.emplace_back(unit);
        unit->isSelected = true;
    }
    const engine::Vector2 at = run.ScreenOf(first->Position());
    engine::Input::SetMousePosition(at);
    // The pointer rests on the node for one frame before the button goes down, and the press gets
    // its own frame before any movement. The button then stays down through the timed loop.
    run.StepFrames(1);
    engine::Input::SetMouseButton(0, true);
    run.StepFrames(1);
    const engine::Vector3 before = first->Position();
    float step = 4.0f;
    float x = at.x;
    auto move = [&] {
        // The test comes before the step, so the pointer overshoots by one step and turns: from
        // 500 it goes up to 604, then 600, and down to 396. That one step back brings it inside
        // the limits, so it cannot flip twice in a row.
        if (x > at.x + 100.0f || x < at.x - 100.0f)
            step = -step;
        x += step;
        engine::Input::SetMousePosition({x, at.y});
    };
    for (int i = 0; i < 30; ++i) {
        move();
        run.engine->Step();
    }
    // After 30 moves the pointer has turned once and stands 88 pixels right of its start, so an
    // unmoved node means the drag never took hold. Without this check the loop would time idle
    // frames.
    if (first->Position() == before) {
        state.SkipWithError("the press on a selected node did not move the group");
        return;
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        move();
        const int64_t start = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - start;
        ++frames;
    }
    engine::Input::SetMouseButton(0, false);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

} // namespace

// A fixed five passes keeps the library from calling the function again with growing counts, each
// of which would rebuild the scene and its 1,000 level files. The benchmarks without a fixed count
// do get such repeated calls, so their setup must be repeatable.
BENCHMARK(BM_BuildMap)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadMap)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupMoveFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayOutNewMap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Titles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
