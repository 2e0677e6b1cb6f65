// Dispatch cost on the event bus: a no-argument event to 0 and 10 handlers and a two-argument event
// to 10 handlers. Budget: under 1 us per dispatch to 10 handlers, no allocation ("allocs" counter).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

// Times one dispatch at a time through a shared measuring template. Each benchmark passes its
// dispatch as a lambda; the template builds a fresh engine with ten listening objects, sends once
// untimed, then repeats the send in the timed loop and reports allocations beside the time.
ZURI_COUNTING_ALLOCATOR()

namespace {

#define BENCH_EVENT_VALUES(X) X(Quiet, 0) X(Plain, 1) X(TwoArgs, 2)
ENGINE_ENUM(BenchEvent, BENCH_EVENT_VALUES)

class Hearer : public engine::Behaviour, public engine::PublishesHandlers {
public:
    void OnPlain() { ++count; }
    void OnTwoArgs(int a, float b) { sum += static_cast<float>(a) + b; }
    std::span<const engine::Handler> PublishedHandlers() const override {
        // Static because the returned span only points at the array, which must outlive the call.
        static const engine::Handler handlers[] = {
            engine::MakeHandler<&Hearer::OnPlain>("OnPlain"),
            engine::MakeHandler<&Hearer::OnTwoArgs>("OnTwoArgs"),
        };
        return handlers;
    }
    int64_t count = 0;
    float sum = 0;
};

struct World {
    World() : engine(engine::EngineConfig{}) {
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        for (int i = 0; i < 10; ++i) {
            auto* hearer = engine::GameObject::Create("hearer")->AddComponent<Hearer>();
            // These strings repeat the names Hearer publishes, so a rename has to change both
            // places.
            engine::AddListener(hearer, BenchEvent::Plain, "OnPlain");
            engine::AddListener(hearer, BenchEvent::TwoArgs, "OnTwoArgs");
        }
    }
    engine::Engine engine;
};

template <class Send>
void Measure(benchmark::State& state, Send send) {
    World world;
    send(); // warm up
    // Opened after the setup and the first send, so their allocations stay out of the count.
    zuri::testing::AllocationScope scope;
    for (auto _ : state)
        send();
    // Averaged over iterations: 500 allocations in 1000 sends show as 0.5.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

void DispatchNoArgsNoHandlers(benchmark::State& state) {
    // World adds no listener for Quiet.
    Measure(state, [] { engine::Dispatch(nullptr, BenchEvent::Quiet); });
}
void DispatchNoArgsTenHandlers(benchmark::State& state) {
    Measure(state, [] { engine::Dispatch(nullptr, BenchEvent::Plain); });
}
void DispatchTwoArgsTenHandlers(benchmark::State& state) {
    // Captured by reference, so the count carries on: the warm-up sends 1, the first timed
    // dispatch 2.
    int i = 0;
    Measure(state, [&i] { engine::Dispatch(nullptr, BenchEvent::TwoArgs, ++i, 0.5f); });
}

BENCHMARK(DispatchNoArgsNoHandlers);
BENCHMARK(DispatchNoArgsTenHandlers);
BENCHMARK(DispatchTwoArgsTenHandlers);

} // namespace

BENCHMARK_MAIN();
