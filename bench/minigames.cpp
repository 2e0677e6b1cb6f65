// The mini-games' frames, one case per game.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

// ---- Snake and toast stacking ---------------------------------------------------------------------

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SplineMeshRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePositioner.h"
#include "game/hub/minigames/MiniGames.h"
#include "game/hub/minigames/snake/SnakeCat.h"
#include "game/hub/minigames/snake/SnakeCatScene.h"
#include "game/hub/minigames/stacking/MiniGameFlowToastyStack.h"
#include "game/hub/minigames/stacking/ToastyStackScene.h"

namespace {

struct GameEngine {
    GameEngine() {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir =
            std::filesystem::temp_directory_path() / ("zuri-bench-minigames-" + std::to_string(getpid()));
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        engine = std::make_unique<engine::Engine>(config);
        MiniGames::Register();
    }
    ~GameEngine() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
};

// The snake on a 64-cell grid going round a square, its body sliding after every move and a toast
// swallowed every 20 frames, so slides and swallows meet in one frame. Reports the body's rebuilds
// per frame (budget: at most 1 in any frame) and the heap allocations per frame.
void BM_MiniGameFrameSnake(benchmark::State& state) {
    GameEngine run;
    engine::GameObject* root = engine::GameObject::Create("Snake Cat");
    auto* snake = root->AddComponent<SnakeCat>();
    snake->gridSize = 64;
    snake->headStartPos = {12, 10};
    snake->buttStartPos = {2, 10};
    snake->moveInterval = 0.1f;
    auto* spline = engine::GameObject::Create("Spline", root->transform())->AddComponent<engine::Spline>();
    snake->splineComputer = spline;
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    auto* mesh = body->AddComponent<engine::SplineMesh>();
    mesh->spline = spline;
    auto* renderer = body->AddComponent<engine::SplineMeshRenderer>();
    renderer->mesh = mesh;
    snake->bodyMesh = mesh;
    snake->meshRenderer = renderer;
    for (auto slot : {&snake->headPositioner, &snake->buttPositioner}) {
        auto* positioner =
            engine::GameObject::Create("End", root->transform())->AddComponent<engine::SplinePositioner>();
        positioner->spline = spline;
        *slot = positioner;
    }
    snake->Init();
    snake->Begin();
    const SnakeCat::Presses turns[] = {{true, false, false, false},
                                       {false, false, true, false},
                                       {false, true, false, false},
                                       {false, false, false, true}};
    int64_t frames = 0, allocations = 0, worst = 0, turn = 0;
    const int64_t startRebuilds = mesh->rebuildCount();
    for (auto _ : state) {
        if (frames % 24 == 0)
            snake->Steer(turns[turn++ % 4]);
        if (frames % 20 == 0)
            snake->PlaySwallow();
        const int64_t rebuilds = mesh->rebuildCount();
        const int64_t before = zuri::testing::Allocations();
        run.engine->Step();
        allocations += zuri::testing::Allocations() - before;
        worst = std::max(worst, mesh->rebuildCount() - rebuilds);
        ++frames;
    }
    state.counters["rebuilds_per_frame"] =
        frames ? double(mesh->rebuildCount() - startRebuilds) / double(frames) : 0.0;
    state.counters["max_rebuilds_in_a_frame"] = double(worst);
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

// The stacking round under way: a toast falls every second and a hazard every 5 to 10 s, each frame
// the catch box's overlap into the fixed ten-entry array. Budget: no allocation per frame from the
// catch test (the reported figure includes the toasts and hazards made in the frames they spawn).
void BM_MiniGameFrameToastStack(benchmark::State& state) {
    GameEngine run;
    auto* flow = engine::GameObject::Create("Stack Flow")->AddComponent<MiniGameFlowToastyStack>();
    flow->totalTimer = 3600;
    flow->fallingToast = engine::Template::Load(ToastyStackSettings::kFallingToastTemplate);
    flow->deadlyPrefabs = {engine::Template::Load(ToastyStackSettings::kPanTemplate),
                           engine::Template::Load(ToastyStackSettings::kKnifeTemplate)};
    flow->spawnPos = {0, 10};
    flow->spawnRange = 3;
    flow->groundPos = {0, 0};
    flow->deadlyRoot = engine::GameObject::Create("Deadly Root")->transform();
    flow->fallingRoot = engine::GameObject::Create("Falling Root")->transform();
    engine::GameObject* back = engine::GameObject::Create("Back");
    back->transform()->SetPosition({0, 1, 0});
    auto* box = back->AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize({1.2f, 0.3f});
    flow->boxCollider2D = box;
    flow->stackRoot = engine::GameObject::Create("Stack Root", back->transform())->transform();
    for (int frame = 0; frame < 4; ++frame)
        run.engine->Step();
    GameUtil::Dispatch(flow, GameEvent::MiniGameStart);
    // A minute in, so the stack and the falling toasts are there.
    for (int frame = 0; frame < 64 * 60; ++frame)
        run.engine->Step();
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::Allocations();
        run.engine->Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["stack"] = double(flow->stackIndex);
}

} // namespace

BENCHMARK(BM_MiniGameFrameSnake)
    ->Name("BM_MiniGameFrame/snake")
    ->Iterations(4000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MiniGameFrameToastStack)
    ->Name("BM_MiniGameFrame/toast_stack")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// ---- end of snake and toast stacking ----------------------------------------------------------------

BENCHMARK_MAIN();
