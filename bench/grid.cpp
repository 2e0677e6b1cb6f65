// The layered grid under the editor's cursor: placing a level's units, and the per-frame occupancy
// and lookup questions.

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::Vector2Int;

struct Level {
    std::unique_ptr<engine::Engine> engine;
    LayerGridManager* manager = nullptr;
    std::vector<Unit*> units;

    Level() {
        engine::EngineConfig config;
        config.dataDir = "/tmp";
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        engine = std::make_unique<engine::Engine>(config);
        UnitSettings::InitSingleton();
        manager = engine::GameObject::Create("Layers")->AddComponent<LayerGridManager>();
        manager->gridSizePerSector = {16, 16};
        // 2 000 units of 2 x 3 cells spread over 600 x 300 cells on three layers.
        const UnitType kinds[] = {UnitType::Wall, UnitType::Crate, UnitType::Button};
        for (int i = 0; i < 2000; ++i) {
            auto* unit = engine::GameObject::Create("Unit")->AddComponent<Unit>();
            unit->type = kinds[i % 3];
            unit->unitData.uid = i + 1;
            const int x = (i * 37) % 598 - 300;
            const int y = (i * 53) % 297 - 150;
            unit->unitData.gridRect = GridRect({x, y}, {x + 1, y + 2});
            units.push_back(unit);
        }
    }
};

void BM_SetUnit2000(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        level.manager->ClearData();
        for (Unit* unit : level.units)
            level.manager->SetUnit(unit);
    }
    state.SetLabel("goal: under 20 ms");
}
BENCHMARK(BM_SetUnit2000)->Unit(benchmark::kMillisecond);

void BM_IsOccupy3x3(benchmark::State& state) {
    Level level;
    for (Unit* unit : level.units)
        level.manager->SetUnit(unit);
    int i = 0;
    for (auto _ : state) {
        const int x = (i * 7) % 600 - 300, y = (i * 11) % 300 - 150;
        benchmark::DoNotOptimize(
            level.manager->IsOccupy(GridRect({x, y}, {x + 2, y + 2}), UnitLayerMask::All));
        ++i;
    }
    state.SetLabel("goal: median under 1 us");
}
BENCHMARK(BM_IsOccupy3x3)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

void BM_TryGetUnitCell(benchmark::State& state) {
    Level level;
    for (Unit* unit : level.units)
        level.manager->SetUnit(unit);
    int i = 0;
    Unit* found = nullptr;
    for (auto _ : state) {
        const int x = (i * 7) % 600 - 300, y = (i * 11) % 300 - 150;
        benchmark::DoNotOptimize(level.manager->TryGetUnit(Vector2Int(x, y), UnitLayerMask::All, found));
        ++i;
    }
    state.SetLabel("goal: median under 1 us");
}
BENCHMARK(BM_TryGetUnitCell)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

void BM_ProcessAllUnits50x50(benchmark::State& state) {
    Level level;
    for (Unit* unit : level.units)
        level.manager->SetUnit(unit);
    int64_t calls = 0;
    for (auto _ : state)
        level.manager->ProcessAllUnits(GridRect({-25, -25}, {24, 24}), [&](Unit&) { ++calls; });
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ProcessAllUnits50x50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
