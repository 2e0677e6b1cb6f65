// One input poll of the shipped actions over the keyboard, the mouse and two pads, with keys,
// buttons and sticks held so that every kind of binding is read. Budget: under 20 us per poll;
// "allocs" counts allocations per poll.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputMapping.h"
#include "support/CountingAllocator.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

void PollShippedActions(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine{engine::EngineConfig{}};
    auto& mapping = engine::input::InputMapping::Get();
    if (!mapping.isReady()) {
        state.SkipWithError(mapping.loadError().c_str());
        return;
    }
    for (int id : {1, 2}) {
        engine::input::JoystickInfo info;
        info.id = id;
        info.name = "Bench Pad";
        info.supportsVibration = true;
        info.motors = 2;
        engine::input::Controller& pad = mapping.AddJoystick(info);
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.8f);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -0.4f);
    }
    mapping.SetKey(SDL_SCANCODE_SPACE, true);
    mapping.SetKey(SDL_SCANCODE_D, true);
    mapping.Poll(); // warm up
    zuri::testing::AllocationScope scope;
    for (auto _ : state)
        mapping.Poll();
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

BENCHMARK(PollShippedActions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
