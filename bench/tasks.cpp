// 10,000 concurrent waits on the main loop, per frame: all waiting with none due (budget under
// 0.1 ms), and all resuming every frame (budget under 1 ms), without allocation per frame in steady
// state ("allocs" counter, per frame).

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

constexpr int kTasks = 10'000;

engine::Task<void> WaitLong() {
    co_await engine::Delay(1'000'000'000);
}

engine::Task<void> ResumeEveryFrame(int64_t* resumed) {
    for (;;) {
        co_await engine::Delay(0);
        ++*resumed;
    }
}

void Measure(benchmark::State& state, bool resume) {
    engine::Engine engine{engine::EngineConfig{}};
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    int64_t resumed = 0;
    for (int i = 0; i < kTasks; ++i) {
        if (resume)
            ResumeEveryFrame(&resumed).Forget();
        else
            WaitLong().Forget();
    }
    engine.Step(); // warm up
    zuri::testing::AllocationScope scope;
    for (auto _ : state)
        engine.Step();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
    state.counters["resumed"] =
        benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kAvgIterations);
    engine.Shutdown();
}

void TenThousandWaitingNoneDue(benchmark::State& state) {
    Measure(state, false);
}
void TenThousandResumingEveryFrame(benchmark::State& state) {
    Measure(state, true);
}

BENCHMARK(TenThousandWaitingNoneDue)->Unit(benchmark::kMicrosecond);
BENCHMARK(TenThousandResumingEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
