// What removal costs as a level grows: destroying N objects or behaviours (1x, 4x, 16x of 2,000),
// siblings under one parent as a layer holds its units and roots of a scene, and unloading a level
// scene of 2,000 wall units and 50 gadgets built through the level model, with the frame after it that frees
// them. Budgets: removing 32,000 costs at most 12x removing 2,000; the level scene unloads in 2 ms or less.

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "game/gadgets/GadgetTemplates.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class Ticker : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
};

std::unique_ptr<engine::Engine> MakeEngine() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::EngineConfig config;
    config.dataDir = "/tmp";
    auto made = std::make_unique<engine::Engine>(config);
    engine::SceneManager::CreateScene("Bench");
    return made;
}

enum class Shape { Siblings, Roots, Behaviours };

// The timed regions, out of line so that a profiler can be told to count only them
// (callgrind --toggle-collect='*TimedRemoval*').
[[gnu::noinline]] void TimedRemoval(engine::Engine& engine, const std::vector<engine::Object*>& victims,
                                    bool immediate) {
    for (engine::Object* victim : victims)
        immediate ? engine::Object::DestroyImmediate(victim) : engine::Object::Destroy(victim);
    engine.Step();
}

[[gnu::noinline]] void TimedUnload(engine::Engine& engine) {
    engine::SceneManager::LoadScene("Empty", engine::LoadSceneMode::Single);
    // The frame after, which frees the removed objects' memory.
    engine.Step();
}

// Builds N objects with a ticking behaviour each (outside the timing), then destroys them in
// creation order and runs the frame that removes them.
void Destroy(benchmark::State& state, Shape shape, bool immediate) {
    auto engine = MakeEngine();
    const int64_t count = state.range(0);
    std::vector<engine::Object*> victims;
    std::vector<engine::Object*> owners;
    for (auto _ : state) {
        state.PauseTiming();
        victims.clear();
        owners.clear();
        engine::GameObject* parent = shape == Shape::Siblings ? engine::GameObject::Create("layer") : nullptr;
        for (int64_t i = 0; i < count; ++i) {
            auto* object = engine::GameObject::Create("unit", parent ? parent->transform() : nullptr);
            auto* ticker = object->AddComponent<Ticker>();
            victims.push_back(shape == Shape::Behaviours ? static_cast<engine::Object*>(ticker) : object);
            if (shape == Shape::Behaviours)
                owners.push_back(object);
        }
        engine->Step(); // every Start
        state.ResumeTiming();
        TimedRemoval(*engine, victims, immediate);
        state.PauseTiming();
        if (parent)
            engine::Object::DestroyImmediate(parent);
        for (engine::Object* owner : owners)
            engine::Object::DestroyImmediate(owner);
        engine->Step();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DestroySiblings(benchmark::State& state) {
    Destroy(state, Shape::Siblings, false);
}
void BM_DestroyRootsImmediately(benchmark::State& state) {
    Destroy(state, Shape::Roots, true);
}
void BM_DestroyBehaviours(benchmark::State& state) {
    Destroy(state, Shape::Behaviours, false);
}

// A level scene as the level model builds one: the tool with its layers and world grid, and that
// many walls (an object with a blueprint sprite and a collider each) on the wall layer.
int64_t gUnits = 0;
void BuildLevel(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("Ld Tool");
    auto* tool = root->AddComponent<LdToolControl>();
    auto* layers = engine::GameObject::Create("Layers", root->transform())->AddComponent<LayerGridManager>();
    auto* world = engine::GameObject::Create("World Grid", root->transform())->AddComponent<WorldGrid>();
    tool->layerManager = layers;
    tool->worldGrid = world;
    layers->tool = tool;
    for (int64_t i = 0; i < gUnits; ++i) {
        // As a level file's records arrive: with their uids.
        UnitData record;
        record.uid = int32_t(1000 + i);
        record.type = UnitType::Wall;
        const int x = int(i % 200) * 2, y = int(i / 200) * 2;
        record.gridRect = GridRect({x, y}, {x + 1, y + 1});
        Unit* unit = tool->Instantiate(UnitType::Wall);
        unit->SetUnitData(record);
        layers->SetUnit(unit);
    }
    // As a level's gadgets do: a few objects known to the sound engine and moved by tweens, so that
    // the unload also tells those engines of its objects.
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* gadget = engine::GameObject::Create("Gadget", root->transform());
        engine::audio::SoundEngine::Get().SetRTPCValue("speed", 1.0f, gadget);
        engine::TweenEngine::Get().Move(gadget->transform(), {1, 0, 0}, 100.0f);
    }
}

void BM_UnloadLevelScene(benchmark::State& state) {
    setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
    auto engine = MakeEngine();
    // The catalogue resolves every kind's template, the game's own among them.
    GadgetTemplates::RegisterAll();
    UnitSettings::InitSingleton();
    gUnits = state.range(0);
    engine::SceneManager::Register("Level", "Bench", &BuildLevel);
    engine::SceneManager::Register("Empty", "Bench", [](engine::Scene&) {});
    int64_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::LoadScene("Level", engine::LoadSceneMode::Single);
        // The load lands at the end of a step; the next step is the level's first, which syncs its
        // colliders into the physics world. Both are the load's cost, not the unload's.
        engine->Step();
        engine->Step();
        objects = 0;
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene()->GetRootGameObjects())
            root->VisitPreOrder(true, [&](const engine::GameObject&) { return ++objects > 0; });
        state.ResumeTiming();
        TimedUnload(*engine);
    }
    state.counters["objects"] = double(objects);
    state.SetItemsProcessed(state.iterations() * gUnits);
}

} // namespace

BENCHMARK(BM_DestroySiblings)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(32'000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyRootsImmediately)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(32'000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyBehaviours)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(32'000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadLevelScene)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(32'000)
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
