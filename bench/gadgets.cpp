// What the gadgets cost per frame: a level of 2,000 static blocks with the cat and the toast idle,
// without gadgets, with 50 of the first gadgets (20 floor buttons, 5 weight boxes checking, 10 key
// orbs, 5 hold switches, 5 crates, 5 scene-event targets) and the room chooser pulsing over 3 rooms,
// or with 50 of the tube family (10 connectors turning, 10 tubes with the cat's body travelling one
// of them, the droid following the cat, 2 droid dead zones, 20 collectibles bobbing, 5 exit portals,
// 2 unlockable items). Each family's share is its difference to the level without; budget: under
// 0.5 ms per frame, and no allocation on a frame where nothing is pressed.

#include "Vesk.LD.Runtime/model/CameraBounds.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/gadgets/collectibles/Collectible.h"
#include "game/gadgets/collectibles/CollectibleUnit.h"
#include "game/gadgets/gates/FollowPathUnit.h"
#include "game/gadgets/gates/GateOffsetUnit.h"
#include "game/gadgets/gates/GravityZoneUnit.h"
#include "game/gadgets/gates/RotGateUnit.h"
#include "game/gadgets/tubes/RotTubeConnectorUnit.h"
#include "game/gadgets/tubes/TubeEntrance.h"
#include "game/gadgets/tubes/TubeKitty.h"
#include "game/gadgets/tubes/TubeUnit.h"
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
    // As the program: no one reads the sound engine's record.
    audio::SoundEngine::Get().KeepLog(false);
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

enum class Family { None, RoomsAndButtons, Tubes };

TubeUnit* PlaceTube(int x, int y, int tiles, std::vector<Unit*>& units) {
    auto* unit = Instantiate(*Template::Load(TubeUnit::kTemplatePath))->GetComponent<TubeUnit>();
    unit->InitUnitData(GridRect({x, y}, {x + 1, y + 1}));
    std::vector<GridRect> path;
    for (int i = 0; i < tiles; ++i)
        path.emplace_back(Vector2Int(x + i * 2, y), Vector2Int(x + i * 2 + 1, y + 1));
    unit->SetCoordinateList(path);
    unit->UpdateVisual();
    units.push_back(unit);
    return unit;
}

void BM_GadgetFrame(benchmark::State& state, Family family) {
    auto engine = MakeLevel();
    gadget_testing::MakeCat({200.5f, 0.45f});
    gadget_testing::MakeToast({201.5f, 0.45f})->isVisible = true;
    std::vector<Unit*> units;
    std::vector<TubeConnector*> connectors;
    TubeKitty* travelling = nullptr;
    TubeEntrance* mouth = nullptr;
    if (family == Family::Tubes) {
        GadgetTemplates::RegisterAll();
        for (int i = 0; i < 10; ++i) {
            Place(RotTubeConnectorUnit::kTemplatePath, GridRect({10 + i * 4, 4}, {11 + i * 4, 5}), units);
            connectors.push_back(static_cast<TubeConnectorUnit*>(units.back())->tubeConnector.Get());
        }
        for (int i = 0; i < 10; ++i)
            PlaceTube(60, 30 + i * 3, i == 0 ? 40 : 6, units);
        travelling = static_cast<TubeUnit*>(units[10])->tubeKitty.Get();
        mouth = static_cast<TubeUnit*>(units[10])->headUnits[0]->GetComponent<TubeEntrance>();
        Place("Units/Swap Droid", GridRect(199, 1), units);
        Place("Units/Droid Dead Zone", GridRect({210, 0}, {211, 10}), units);
        Place("Units/Droid Dead Zone", GridRect({188, 0}, {189, 10}), units);
        for (int i = 0; i < 20; ++i)
            Place(CollectibleUnit::kTemplatePath, GridRect(220 + i * 2, 3), units);
        for (int i = 0; i < 5; ++i)
            Place("Units/Exit Portal", GridRect({270 + i * 4, 4}, {271 + i * 4, 5}), units);
        for (int i = 0; i < 2; ++i)
            Place("Units/Unlockable Item", GridRect(300 + i * 3, 3), units);
        engine->Step();
        for (Unit* unit : units)
            unit->EnterPlayState();
        for (Unit* unit : units)
            if (auto* pickup = dynamic_cast<CollectibleUnit*>(unit))
                pickup->collectible->Activate();
        mouth->Enter();
    }
    if (family == Family::RoomsAndButtons) {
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
    for (auto _ : state) {
        // A connector's quarter turn lasts 64 frames: each starts the next as the last one ends.
        if (frames % 64 == 0)
            for (TubeConnector* connector : connectors)
                connector->SetState(!connector->State());
        if (travelling && !travelling->isActiveAndEnabled())
            mouth->Enter();
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["gadgets"] = double(units.size());
}
BENCHMARK_CAPTURE(BM_GadgetFrame, RoomsAndButtons, Family::RoomsAndButtons)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GadgetFrame, Tubes, Family::Tubes)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_GadgetFrame, WithoutGadgets, Family::None)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The moving gadgets: 20 gates and 10 platforms shuttling by themselves, 5 rotation gates switching
// each second, 5 gravity zones, 5 hidden sectors and a follow path running back and forth; still, the
// same gadgets placed and never started (no query, no allocation).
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
    std::vector<RotationGate*> rotationGates;
    for (int i = 0; i < 5; ++i) {
        Place("Units/RotGate", GridRect({300 + i * 8, 4}, {300 + i * 8, 8}), units);
        rotationGates.push_back(static_cast<RotGateUnit*>(units.back())->gate.Get());
    }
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
    auto step = [&](int64_t at) {
        if (mode == Gates::Moving && at % 64 == 0)
            for (RotationGate* gate : rotationGates)
                gate->SetState(!gate->State());
        engine->Step();
    };
    // The rotation gates switched on and off once and the follow path at both its ends before
    // measuring, so that what a first switch or a first arrival makes once is not counted as a
    // frame's; the measure goes on with the same switching and shuttling.
    int arrivals = 0;
    if (mode == Gates::Moving) {
        SplineFollower& follower = *path->followPath->follower;
        follower.onEndReached.push_back([&arrivals](double) { ++arrivals; });
        follower.onBeginningReached.push_back([&arrivals](double) { ++arrivals; });
    }
    int64_t frame = -128;
    for (; frame < 0 || (mode == Gates::Moving && arrivals < 2 && frame < 4096); ++frame)
        step(frame);
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        step(frame + frames);
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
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

// The launchers and surfaces: 5 toasters, 5 trigger toasters, 5 toast slots, 5 wall passers, 10 cloud
// walls, 5 deadly strips, 5 damagable blocks, 5 props, 5 jelly blocks and 5 butter paddles, while the toast
// is dropped into the next trigger toaster every second.
enum class Launchers { Cycling };

void BM_GadgetFrame(benchmark::State& state, Launchers /*mode*/) {
    auto engine = MakeLevel();
    gadget_testing::MakeCat({200.5f, 0.45f});
    PlayerToast* toast = gadget_testing::MakeToast({201.5f, 0.45f});
    toast->isVisible = true;
    GadgetTemplates::RegisterAll();
    std::vector<Unit*> units;
    std::vector<Unit*> triggers;
    for (int i = 0; i < 5; ++i) {
        Place("Units/Toaster", GridRect(10 + i * 4, 4), units);
        Place("Units/ToastTrigger", GridRect(40 + i * 4, 4), units);
        triggers.push_back(units.back());
        Place("Units/WallPasser", GridRect({70 + i * 5, 4}, {72 + i * 5, 4}), units);
        Place("Units/Deadly", GridRect({100 + i * 4, 0}, {102 + i * 4, 0}), units);
        Place("Units/Damagable", GridRect(120 + i * 2, 0), units);
        Place("Units/Prop", GridRect(132 + i * 2, 0), units);
        Place("Units/JellyBlock", GridRect({145 + i * 4, 0}, {146 + i * 4, 1}), units);
        Place("Units/ButterPaddle", GridRect({165 + i * 4, 0}, {167 + i * 4, 0}), units);
        Place("Units/ToastSlotButton", GridRect(205 + i * 4, 4), units);
    }
    for (int i = 0; i < 10; ++i)
        Place("Units/CloudWall", GridRect({230 + i * 3, 0}, {230 + i * 3, 2}), units);
    for (Unit* unit : units)
        unit->UpdateVisual();
    engine->Step();
    for (Unit* unit : units)
        unit->EnterPlayState();
    for (int i = 0; i < 64; ++i)
        engine->Step();
    int64_t frames = 0, allocations = 0;
    size_t next = 0;
    for (auto _ : state) {
        if (frames % 64 == 0) {
            // The toast in control into the next trigger toaster; the one it left lets it go.
            toast->IsImmutable = false;
            toast->inControl = true;
            toast->transform()->SetPosition(triggers[next++ % triggers.size()]->transform()->position());
        }
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["gadgets"] = double(units.size());
}
BENCHMARK_CAPTURE(BM_GadgetFrame, Launchers, Launchers::Cycling)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
BENCHMARK_MAIN();
