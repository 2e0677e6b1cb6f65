// The map designer's work on a map of N level nodes without the frame waits: a new map's layout
// (order, snake, chain, groups), the title walk, and a save of the map file (with its heap
// allocations). The argument is the node count.

#include "Vesk.LD.Runtime/library/map/MapData.h"
#include "Vesk.LD.Runtime/library/map/MdDataManager.h"
#include "Vesk.LD.Runtime/library/map/MdMapLayout.h"
#include "Vesk.LD.Runtime/library/map/MdMapTitles.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include <fmt/format.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

// Numbered levels for the chain, a third of them untagged or tagged extras beside it.
MdLevelDataList Levels(int count) {
    MdLevelDataList nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<MdLevelData>(MdNodeType::MainLevel, i + 1);
        node->levelName =
            i % 3 == 2 ? fmt::format("Room {} #{}", i, i % 7) : fmt::format("L{:02} Room {}", i + 1, i);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

void CountAllocations(benchmark::State& state, int64_t allocations) {
    state.counters["allocs"] = double(allocations) / double(state.iterations());
}

void BM_LayOutNewMap(benchmark::State& state) {
    const MdLevelDataList source = Levels(int(state.range(0)));
    int64_t allocations = 0;
    for (auto _ : state) {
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

void BM_SaveMap(benchmark::State& state) {
    std::random_device device;
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("zuri-bench-map-" + std::to_string(device()));
    std::filesystem::create_directories(dataDir / "Levels" / "Fuzz");
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    {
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

} // namespace

BENCHMARK(BM_LayOutNewMap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Titles)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMap)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
