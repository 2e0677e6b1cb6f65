// The UI's share of a frame: a canvas of 200 buttons in a vertical list with layout, one move of the
// selection and the mouse hovering from one row to the next, then the layout pass, the pointer and
// navigation events and the canvas draw list. Budget: under 0.3 ms; "allocs" counts allocations per
// frame after the first (the goal is 0).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

using namespace engine;
using namespace engine::ui;

void UiFrameOf200Controls(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Engine engine{EngineConfig{}};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* list = GameObject::Create("List", canvas->transform());
    auto* rect = list->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->spacing = 1;
    std::vector<Button*> buttons;
    for (int i = 0; i < 200; ++i) {
        GameObject* row = GameObject::Create("Row", list->transform());
        row->AddComponent<Image>();
        buttons.push_back(row->AddComponent<Button>());
    }
    auto& events = EventSystem::Get();
    UiSystem::Get();
    events.SetSelectedGameObject(buttons[0]->gameObject());
    // One engine frame: the event system after the input poll, the layout and draw passes in the
    // render step (the null back-end rasterises nothing, so the draw list is the output).
    auto frame = [&](int i) {
        // The mouse moves between two rows; the selection moves down and back up.
        Input::SetMousePosition({300, 360.0f + float(i % 2) * 3.6f});
        events.Move(i % 2 ? MoveDirection::Up : MoveDirection::Down);
        engine.Step();
    };
    frame(0);
    frame(1);
    zuri::testing::AllocationScope scope;
    int i = 0;
    for (auto _ : state)
        frame(i++);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(scope.count()), benchmark::Counter::kAvgIterations);
}

BENCHMARK(UiFrameOf200Controls)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
