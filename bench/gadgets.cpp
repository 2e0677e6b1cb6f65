// What the gadgets cost per frame: a level of 2,000 static blocks with the cat and the toast idle,
// without gadgets, with 50 room gadgets (20 floor buttons, 5 weight boxes checking, 10 key orbs, 5 hold
// switches, 5 crates, 5 scene-event targets) and the room chooser pulsing over 3 rooms, or with 50
// launchers and surfaces (5 toasters, 5 trigger toasters, 5 wall passers, 10 cloud walls, 5 deadly
// strips, 5 damagable blocks, 5 props, 5 jelly blocks, 5 butter paddles) while the toast is dropped
// into the next trigger toaster every second. A gadget set's share is its difference to the level
// without; budget: under 0.5 ms per frame, and no allocation on a frame where nothing is pressed.

#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/gates/FollowPathUnit.h"
#include "game/gadgets/gates/GateOffsetUnit.h"
#include "game/gadgets/gates/GravityZoneUnit.h"
#include "src/game/gadgets/GadgetTestSupport.h"
#include "support/CountingAllocator.h"
#include "support/PlatformerLevel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

using namespace engine;

std::unique_ptr<Engine> MakeLevel() {
    Log::SetMinimumLevel(LogLevel::Warning);
    EngineConfig config;
    config.dataDir = "/tmp";
    auto engine = std::make_unique<Engine>(config);
    SceneManager::CreateScene("Bench");
    for (int i = 0; i < 2000; ++i)
        testing::MakeBlock("Tile", {float(i % 400) + 0.5f, float(i / 400) * 20 - 0.5f}, {1, 1});
    return engine;
}

void Place(const char* path, GridRect rect, std::vector<Unit*>& units) {
    auto* unit = Instantiate(*Template::Load(path))->GetComponent<Unit>();
    unit->InitUnitData(rect);
    units.push_back(unit);
}

enum class GadgetSet { None, RoomsAndButtons, Launchers };

void PlaceLaunchers(std::vector<Unit*>& units) {
    GadgetTemplates::RegisterAll();
    for (int i = 0; i < 5; ++i) {
        Place("Units/Toaster", GridRect(10 + i * 4, 4), units);
        Place("Units/ToastTrigger", GridRect(40 + i * 4, 4), units);
        Place("Units/WallPasser", GridRect({70 + i * 5, 4}, {72 + i * 5, 4}), units);
        Place("Units/Deadly", GridRect({100 + i * 4, 0}, {102 + i * 4, 0}), units);
        Place("Units/Damagable", GridRect(120 + i * 2, 0), units);
        Place("Units/Prop", GridRect(132 + i * 2, 0), units);
        Place("Units/JellyBlock", GridRect({145 + i * 4, 0}, {146 + i * 4, 1}), units);
        Place("Units/ButterPaddle", GridRect({165 + i * 4, 0}, {167 + i * 4, 0}), units);
    }
    for (int i = 0; i < 10; ++i)
        Place("Units/CloudWall", GridRect({230 + i * 3, 0}, {230 + i * 3, 2}), units);
    for (Unit* unit : units)
        unit->UpdateVisual();
}

void BM_GadgetFrame(benchmark::State& state, GadgetSet set) {
    auto engine = MakeLevel();
    gadget_testing::MakeCat({200.5f, 0.45f});
    PlayerToast* toast = gadget_testing::MakeToast({201.5f, 0.45f});
    toast->isVisible = true;
    std::vector<Unit*> units;
    if (set == GadgetSet::Launchers) {
        PlaceLaunchers(units);
        engine->Step();
        for (Unit* unit : units)
            unit->EnterPlayState();
    }
    if (set == GadgetSet::RoomsAndButtons) {
        GadgetTemplates::RegisterAll();
        const char* buttons[] = {"Units/Button", "Units/KittyButton", "Units/GeneralHoldButton",
                                 "Units/KittyHoldButton"};
        for (int i = 0; i < 20; ++i)
            Place(buttons[i % 4], GridRect(10 + i * 3, 0), units);
        for (int i = 0; i < 5; ++i)
            Place("Units/WeightSenseBox", GridRect({80 + i * 6, 0}, {82 + i * 6, 0}), units);
        for (int i = 0; i < 10; ++i)
            Place("Units/KeyOrb", GridRect(120 + i * 2, 2), units);
        for (int i = 0; i < 5; ++i)
            Place("Units/KittyHoldSwitch", GridRect(150 + i * 3, 0), units);
        for (int i = 0; i < 5; ++i)
            Place("Units/Crate", GridRect(170 + i * 2, 0), units);
        for (int i = 0; i < 5; ++i)
            Place("Units/SceneEventTrigger", GridRect(185 + i, 5), units);
        for (int i = 0; i < 3; ++i) {
            GameObject* object = GameObject::Create("Room");
            object->transform()->SetPosition({float(i) * 140 + 70, 10, 0});
            auto* box = object->AddComponent<phys2d::BoxCollider2D>();
            box->SetSize({140, 30});
            box->SetIsTrigger(true);
            object->AddComponent<CameraBounds>()->boxCollider2D = box;
        }
        engine->Step();
        for (Unit* unit : units)
            unit->EnterPlayState();
        GameObject::Create("Rooms")->AddComponent<CameraBoundsManager>()->Init();
    }
    for (int i = 0; i < 64; ++i)
        engine->Step();
    int64_t frames = 0, allocations = 0;
    int next = 0;
    for (auto _ : state) {
        if (set == GadgetSet::Launchers && frames % 64 == 0) {
            // The toast in control into the next trigger toaster; the one it left lets it go.
            toast->IsImmutable = false;
            toast->inControl = true;
            toast->transform()->SetPosition(
                units[static_cast<size_t>(1 + 8 * (next++ % 5))]->transform()->position());
        }
        const int64_t before = zuri::testing::Allocations();
        engine->Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["gadgets"] = double(units.size());
}
BENCHMARK_CAPTURE(BM_GadgetFrame, RoomsAndButtons, GadgetSet::RoomsAndButtons)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GadgetFrame, Launchers, GadgetSet::Launchers)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GadgetFrame, WithoutGadgets, GadgetSet::None)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The moving gadgets: 20 gates and 10 platforms shuttling by themselves, 5 gravity zones, 5 hidden
// sectors and a follow path running back and forth; still, the same gadgets placed and never started
// (no query, no allocation).
enum class Gates { Moving, Still };

void BM_GadgetFrame(benchmark::State& state, Gates mode) {
    auto engine = MakeLevel();
    gadget_testing::MakeCat({200.5f, 0.45f});
    gadget_testing::MakeToast({201.5f, 0.45f})->isVisible = true;
    GadgetTemplates::RegisterAll();
    std::vector<Unit*> units;
    for (int i = 0; i < 20; ++i)
        Place("Units/PosGate", GridRect({10 + i * 4, 4}, {10 + i * 4, 7}), units);
    for (int i = 0; i < 10; ++i)
        Place("Units/MovingPlatform", GridRect({100 + i * 8, 6}, {102 + i * 8, 6}), units);
    for (int i = 0; i < 5; ++i)
        Place("Units/GravityZone", GridRect({190 + i * 6, 3}, {193 + i * 6, 6}), units);
    for (int i = 0; i < 5; ++i)
        Place("Units/HiddenSector", GridRect({230 + i * 6, 3}, {233 + i * 6, 6}), units);
    Place("Units/FollowPath", GridRect({270, 4}, {271, 5}), units);
    auto* path = static_cast<FollowPathUnit*>(units.back());
    std::vector<GridRect> tiles;
    for (int i = 0; i < 6; ++i)
        tiles.push_back(GridRect({270 + i * 2, 4}, {271 + i * 2, 5}));
    path->SetCoordinateList(tiles);
    path->UpdateVisual();
    engine->Step();
    for (Unit* unit : units)
        unit->EnterPlayState();
    if (mode == Gates::Moving) {
        for (Unit* unit : units) {
            auto* gate = dynamic_cast<GateOffsetUnit*>(unit);
            if (!gate)
                continue;
            gate->gate->isAuto = true;
            gate->gate->pauseTime = 0;
            gate->gate->RunAutoPeroid(true);
        }
        path->followPath->follower->wrapMode = SplineFollower::Wrap::PingPong;
        path->followPath->SetState(true);
        for (Unit* unit : units)
            if (auto* zone = dynamic_cast<GravityZoneUnit*>(unit))
                zone->triggerZone->SetState(true);
    }
    for (int i = 0; i < 64; ++i)
        engine->Step();
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::Allocations();
        engine->Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["gadgets"] = double(units.size());
}
BENCHMARK_CAPTURE(BM_GadgetFrame, Gates, Gates::Moving)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GadgetFrame, GatesStill, Gates::Still)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
BENCHMARK_MAIN();
