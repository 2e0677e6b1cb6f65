// The tween pass with ten thousand live tweens: position tweens on as many objects, and value tweens
// with update callbacks. Each reports the allocations made per pass (the goal is none).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

// Each benchmark builds a headless engine and a scene, fills the tween engine with looping tweens,
// then hands over to one shared measuring loop. That loop times the tween pass alone, not a whole
// engine frame. The fixture comes before the scene and the tweens and outlives the measurement,
// since the loop reaches the engine through Engine::Current().
ZURI_COUNTING_ALLOCATOR()

namespace {

constexpr int kTweens = 10000;

struct Fixture {
    Fixture() : engine(Config()) {}
    // Static, because the constructor calls it before the engine member exists.
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.headless = true;
        return config;
    }
    engine::Engine engine;
};

void RunPasses(benchmark::State& state, engine::TweenEngine& tweens) {
    // One whole frame runs first, so whatever it allocates stays out of the count.
    engine::Engine::Current().Step();
    long allocations = 0;
    long passes = 0;
    for (auto _ : state) {
        const long before = zuri::testing::Allocations();
        tweens.Pass();
        allocations += zuri::testing::Allocations() - before;
        ++passes;
    }
    // An average, so 5 allocations over 1000 passes show as 0.005; with no passes it reports 0
    // instead of dividing by zero.
    state.counters["allocs_per_pass"] = passes ? double(allocations) / double(passes) : 0.0;
    // Read after the loop, so tweens that ended along the way would show as a figure below
    // kTweens.
    state.counters["live"] = tweens.liveCount();
}

void BM_PositionTweens(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    Fixture fixture;
    engine::SceneManager::CreateScene("Bench");
    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    for (int i = 0; i < kTweens; ++i) {
        engine::GameObject* object = engine::GameObject::Create("mover");
        // Targets differ per object, from (0, 5, 0) to (9999, 5, 0).
        tweens.Move(object->transform(), {float(i), 5, 0}, 1000.0f).SetLoopPingPong(-1);
    }
    RunPasses(state, tweens);
}
BENCHMARK(BM_PositionTweens)->Unit(benchmark::kMicrosecond);

void BM_ValueTweensWithUpdates(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    Fixture fixture;
    engine::SceneManager::CreateScene("Bench");
    engine::TweenEngine& tweens = engine::TweenEngine::Get();
    engine::GameObject* owner = engine::GameObject::Create("owner");
    // Static storage lets the callback use it without a capture; the sum carries over between runs
    // of this function.
    static float sink = 0;
    for (int i = 0; i < kTweens; ++i)
        tweens.Value(owner, 0.0f, 1.0f, 1000.0f).SetLoopPingPong(-1).SetOnUpdate([](float v) { sink += v; });
    RunPasses(state, tweens);
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_ValueTweensWithUpdates)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
