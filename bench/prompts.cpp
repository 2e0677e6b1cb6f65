// The button prompts and the game's input pass. Budgets: formatting a text of three action tags for
// the keyboard under 10 us; one pass of the input manager over its 12 buttons under 5 us, with no
// allocation ("allocs" counts allocations per pass).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/characters/ButtonPromptData.h"
#include "game/characters/ButtonPromptManager.h"
#include "game/characters/ZuriInputManager.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

void FormatThreeTags(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine{engine::EngineConfig{}};
    engine::GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    engine.Step();
    ButtonPromptData::TryInit();
    ZuriInputManager::ActiveControllerType = ButtonPromptType::Keyboard;
    const std::string text = "Press <action=\"Jump\"> to jump, <action=\"Disassemble\"> to split and "
                             "<action=\"Swap\"> to swap";
    if (ButtonPromptManager::GetFormatString(text).find("action") != std::string::npos) {
        state.SkipWithError("the tags were not replaced");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ButtonPromptManager::GetFormatString(text));
}

void InputPassOverTwelveButtons(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine{engine::EngineConfig{}};
    auto* manager = engine::GameObject::Create("Input")->AddComponent<ZuriInputManager>();
    engine.Step();
    if (manager->ButtonList.size() != 12) {
        state.SkipWithError("the input manager does not list 12 buttons");
        return;
    }
    zuri::testing::AllocationScope scope;
    for (auto _ : state) {
        manager->Update();
        manager->LateUpdate();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

BENCHMARK(FormatThreeTags)->Unit(benchmark::kMicrosecond);
BENCHMARK(InputPassOverTwelveButtons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
