// Draw submission of 5,000 mixed vector shapes per frame (sorting, tessellation and the draw list) on
// the null back-end, with the heap allocations per frame once warm (the goal is none; the budget is
// 3 ms per frame). A second run reports the software rasteriser's time for the same scene; a third
// its time for three full-screen translucent overlays over a 1280 x 720 picture. A fourth submits a
// canvas of 200 labels that do not change (budget 20 us per frame, no allocation); a fifth the same
// canvas with one label fading.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Disc.h"
#include "engine/render/DrawList.h"
#include "engine/render/Line.h"
#include "engine/render/Rectangle.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

constexpr int kShapes = 5000;

struct Fixture {
    Fixture() : engine(Config()) {
        engine::SceneManager::CreateScene("Bench");
        auto* eye = engine::GameObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 40;
        for (int i = 0; i < kShapes; ++i) {
            auto* object = engine::GameObject::Create("shape");
            object->transform()->SetPosition({float(i % 100) - 50.0f, float(i / 100) - 25.0f, float(i % 7)});
            switch (i % 4) {
            case 0: {
                auto* disc = object->AddComponent<engine::Disc>();
                disc->radius = 0.4f;
                break;
            }
            case 1: {
                auto* arc = object->AddComponent<engine::Disc>();
                arc->type = engine::DiscType::Arc;
                arc->radius = 0.4f;
                arc->angRadiansEnd = 3.0f;
                arc->dash.enabled = true;
                arc->dash.size = 0.2f;
                arc->dash.spacing = 0.1f;
                break;
            }
            case 2: {
                auto* line = object->AddComponent<engine::Line>();
                line->end = {0.8f, 0.3f, 0};
                line->dash.enabled = true;
                line->dash.size = 0.2f;
                line->dash.spacing = 0.1f;
                break;
            }
            default: {
                auto* rectangle = object->AddComponent<engine::Rectangle>();
                rectangle->width = 0.8f;
                rectangle->height = 0.5f;
                rectangle->cornerRadius = 0.1f;
                rectangle->fill = engine::RectangleFill::LinearGradient;
                break;
            }
            }
            object->GetComponent<engine::ShapeRenderer>()->sortingOrder = i % 5;
        }
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.headless = true;
        return config;
    }
    engine::Engine engine;
};

void RunFrames(benchmark::State& state) {
    engine::RenderSystem& render = engine::RenderSystem::Get();
    // Warm: the draw list and the sort buffers reach their size.
    for (int i = 0; i < 3; ++i)
        render.Render();
    long allocations = 0;
    long frames = 0;
    for (auto _ : state) {
        const long before = zuri::testing::Allocations();
        render.Render();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["vertices"] = double(render.drawList().vertices().size());
}

void BM_SubmitShapes(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    Fixture fixture;
    engine::RenderSystem::Get().UseNull(1280, 720);
    RunFrames(state);
    state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_SubmitShapes)->Unit(benchmark::kMillisecond);

void BM_RasteriseShapesInSoftware(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    Fixture fixture;
    if (!engine::RenderSystem::Get().UseSurface(1280, 720)) {
        state.SkipWithError("no software surface");
        return;
    }
    RunFrames(state);
    state.counters["shapes"] = kShapes;
}
BENCHMARK(BM_RasteriseShapesInSoftware)->Unit(benchmark::kMillisecond);

void BM_TranslucentOverlaysInSoftware(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    auto backend = engine::SdlBackend::CreateSurface(1280, 720);
    if (!backend) {
        state.SkipWithError("no software surface");
        return;
    }
    engine::DrawList list;
    list.BeginPass(nullptr, true, engine::Color::black(), engine::Rect(0, 0, 1280, 720), 1);
    for (uint8_t alpha : {46, 15, 13})
        list.Quad({0, 0}, {1280, 0}, {1280, 720}, {0, 720}, engine::Color32(40, 60, 200, alpha));
    for (auto _ : state)
        backend->Submit(list);
}
BENCHMARK(BM_TranslucentOverlaysInSoftware)->Unit(benchmark::kMillisecond);

// A menu's worth of labels: 200 of them in a grid on one canvas, each a short line.
std::vector<engine::ui::Text*> MakeLabels(engine::Engine& engine) {
    engine::SceneManager::CreateScene("Bench");
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    std::vector<engine::ui::Text*> labels;
    for (int i = 0; i < 200; ++i) {
        auto* object = engine::GameObject::Create("Label", canvas->transform());
        auto* rect = object->AddComponent<engine::ui::RectTransform>();
        rect->anchorMin = rect->anchorMax = {float(i % 10) / 10.0f + 0.05f, float(i / 10) / 20.0f + 0.025f};
        rect->sizeDelta = {120, 30};
        auto* label = object->AddComponent<engine::ui::Text>();
        label->text = "Option " + std::to_string(i);
        label->fontSize = 20;
        label->alignment = engine::TextAnchor::MiddleCenter;
        labels.push_back(label);
    }
    engine::RenderSystem::Get().UseNull(1280, 720);
    engine.Step();
    return labels;
}

engine::EngineConfig Headless() {
    engine::EngineConfig config;
    config.headless = true;
    return config;
}

// None of them changes.
void BM_SubmitStaticLabels(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine(Headless());
    MakeLabels(engine);
    RunFrames(state);
    state.counters["labels"] = 200;
}
BENCHMARK(BM_SubmitStaticLabels)->Unit(benchmark::kMicrosecond);

// One of them fades every frame (a selected row's tint): the canvas is drawn again, its 199 still
// labels from what each kept.
void BM_SubmitLabelsOneFading(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Engine engine(Headless());
    std::vector<engine::ui::Text*> labels = MakeLabels(engine);
    engine::RenderSystem& render = engine::RenderSystem::Get();
    int frame = 0;
    auto step = [&] {
        labels[57]->tintColor.a = 0.5f + 0.5f * float(frame++ % 32) / 32.0f;
        render.Render();
    };
    for (int i = 0; i < 3; ++i)
        step();
    const long before = zuri::testing::Allocations();
    long frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        frames ? double(zuri::testing::Allocations() - before) / double(frames) : 0.0;
    state.counters["labels"] = 200;
}
BENCHMARK(BM_SubmitLabelsOneFading)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
