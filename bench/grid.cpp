// The layered grid under the editor's cursor: placing a level's units, the memory the sectors take,
// and the per-frame occupancy and lookup questions, for the benchmark level at 1x, 4x and 16x its
// units (over 1x, 4x and 16x its area, so the density stays) with 16 x 16 and 100 x 100 sectors.
// Arguments: {scale, sector side}.

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

using engine::Vector2Int;

struct Level {
    std::unique_ptr<engine::Engine> engine;
    LayerGridManager* manager = nullptr;
    std::vector<Unit*> units;
    // The plane the units are spread over: 600 x 300 cells at 1x.
    int width = 0;
    int height = 0;

    Level(int scale, int side) {
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine = std::make_unique<engine::Engine>(config);
        UnitSettings::InitSingleton();
        manager = engine::GameObject::Create("Layers")->AddComponent<LayerGridManager>();
        manager->gridSizePerSector = {side, side};
        const int stretch = static_cast<int>(std::lround(std::sqrt(double(scale))));
        width = 600 * stretch;
        height = 300 * stretch;
        // 2 000 units of 2 x 3 cells per 600 x 300 cells on three layers.
        const UnitType kinds[] = {UnitType::Wall, UnitType::Crate, UnitType::Button};
        for (int i = 0; i < 2000 * scale; ++i) {
            auto* unit = engine::GameObject::Create("Unit")->AddComponent<Unit>();
            unit->type = kinds[i % 3];
            unit->unitData.uid = i + 1;
            const int x = (i * 37) % (width - 2) - width / 2;
            const int y = (i * 53) % (height - 3) - height / 2;
            unit->unitData.gridRect = GridRect({x, y}, {x + 1, y + 2});
            units.push_back(unit);
        }
    }

    void Place() {
        for (Unit* unit : units)
            manager->SetUnit(unit);
    }

    // What the occupied cells hold: each cell's position (two 32-bit numbers) and its uids.
    int64_t Payload() {
        std::map<std::tuple<const LayerGrid*, int, int>, int> cells;
        for (Unit* unit : units) {
            const LayerGrid* layer = &manager->GetLayerGrid(unit->type);
            const GridRect rect = unit->gridRect();
            for (int x = rect.minX(); x <= rect.maxX(); ++x)
                for (int y = rect.minY(); y <= rect.maxY(); ++y)
                    ++cells[{layer, x, y}];
        }
        int64_t bytes = 0;
        for (const auto& [cell, uids] : cells)
            bytes += 8 + 4 * int64_t(uids);
        return bytes;
    }

    Vector2Int Query(int i) const { return {(i * 7) % width - width / 2, (i * 11) % height - height / 2}; }
};

void Sizes(benchmark::internal::Benchmark* b) {
    for (int scale : {1, 4, 16})
        for (int side : {16, 100})
            b->Args({scale, side});
}

void BM_SetUnit(benchmark::State& state) {
    Level level(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        level.manager->ClearData();
        level.Place();
    }
    state.SetLabel("goal at 1x: under 20 ms");
}
BENCHMARK(BM_SetUnit)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// The heap the layers take for the placed units, against what the occupied cells hold: the sectors
// (the budget: at most 3 times the payload) and the whole layers with their uid -> unit maps, which
// grow with the units rather than with the cells.
void BM_GridMemory(benchmark::State& state) {
    Level level(int(state.range(0)), int(state.range(1)));
    Level maps(int(state.range(0)), int(state.range(1)));
    for (Unit* unit : level.units) {
        level.manager->GetLayerGrid(unit->type);
        maps.manager->GetLayerGrid(unit->type);
    }
    int64_t layers = 0, dictionaries = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::LiveBytes();
        level.Place();
        layers = zuri::testing::LiveBytes() - before;
        const int64_t mapsBefore = zuri::testing::LiveBytes();
        for (Unit* unit : maps.units)
            maps.manager->GetLayerGrid(unit->type).AddUnitToDictionary(*unit);
        dictionaries = zuri::testing::LiveBytes() - mapsBefore;
    }
    const int64_t payload = level.Payload();
    const int64_t sectors = layers - dictionaries;
    state.counters["payload MB"] = double(payload) / 1e6;
    state.counters["sectors MB"] = double(sectors) / 1e6;
    state.counters["sectors/payload"] = double(sectors) / double(payload);
    state.counters["layers/payload"] = double(layers) / double(payload);
    state.SetLabel("goal: sectors/payload at most 3");
}
BENCHMARK(BM_GridMemory)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IsOccupy3x3(benchmark::State& state) {
    Level level(int(state.range(0)), int(state.range(1)));
    level.Place();
    int i = 0;
    for (auto _ : state) {
        const Vector2Int at = level.Query(i++);
        benchmark::DoNotOptimize(
            level.manager->IsOccupy(GridRect(at, {at.x + 2, at.y + 2}), UnitLayerMask::All));
    }
    state.SetLabel("goal: median under 1 us");
}
BENCHMARK(BM_IsOccupy3x3)
    ->Apply(Sizes)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

void BM_TryGetUnitCell(benchmark::State& state) {
    Level level(int(state.range(0)), int(state.range(1)));
    level.Place();
    int i = 0;
    Unit* found = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(level.manager->TryGetUnit(level.Query(i++), UnitLayerMask::All, found));
    state.SetLabel("goal: median under 1 us");
}
BENCHMARK(BM_TryGetUnitCell)
    ->Apply(Sizes)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

void BM_ProcessAllUnits50x50(benchmark::State& state) {
    Level level(int(state.range(0)), int(state.range(1)));
    level.Place();
    int64_t calls = 0;
    for (auto _ : state)
        level.manager->ProcessAllUnits(GridRect({-25, -25}, {24, 24}), [&](Unit&) { ++calls; });
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ProcessAllUnits50x50)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
