// The engine's own cost of a frame: 10,000 behaviours whose Update does nothing.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

class Idle : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

void FrameOverIdleBehaviours(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::EngineConfig config;
    config.dataDir = "/tmp";
    engine::Engine engine(config);
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("idle")->AddComponent<Idle>();
    engine.Step(); // every Start
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(FrameOverIdleBehaviours)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
