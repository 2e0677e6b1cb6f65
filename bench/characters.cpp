// The game's characters in a level of 2,000 colliders: one frame of the shipped cat and one of the
// shipped toast (which carries every toast ability), each its state record, its abilities and its
// controller's move, the assembled cat with every ability, and the toast in a frame that samples its
// jump preview. Budgets: 40 us per frame (60 us for the assembled cat, 100 us for the sampling
// frame) with no allocation ("allocs_per_frame").

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterFile.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"

#include "support/CountingAllocator.h"
#include "support/PlatformerLevel.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

ZURI_COUNTING_ALLOCATOR()

namespace {

using namespace engine;

constexpr float kDt = 1.0f / 64.0f;

struct Level {
    std::unique_ptr<Engine> engine;

    Level() {
        Log::SetMinimumLevel(LogLevel::Warning);
        EngineConfig config;
        config.dataDir = "/tmp";
        engine = std::make_unique<Engine>(config);
        SceneManager::CreateScene("Bench");
        testing::MakeBenchLevel();
        ZuriCharacterClasses::Register();
        platformer::CharacterFile::RegisterAll();
    }

    template <class T>
    T* Spawn(const char* path, Vector3 at) {
        std::shared_ptr<Template> source = Template::Load(path);
        return source ? Instantiate(*source, at, Quaternion::identity())->GetComponent<T>() : nullptr;
    }
};

// The character's own frame: its update (record and ability passes), its controller's move and its
// level bounds; `extra` runs inside the measured frame too.
template <class T>
void RunFrames(benchmark::State& state, Level& level, T* character, bool walk,
               const std::function<void()>& extra = {}) {
    level.engine->Step();
    level.engine->Step();
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        if (walk)
            if (auto* cat = dynamic_cast<PlayerZuri*>(character))
                cat->horizontalMovement()->SetHorizontalMove((frames / 64) % 2 ? 1.0f : -1.0f);
        const int64_t before = zuri::testing::Allocations();
        character->Update();
        character->controller()->Move(kDt);
        if (auto* bounds = character->characterLevelBounds())
            bounds->LateUpdate();
        if (extra)
            extra();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["grounded"] = character->controller()->State.IsGrounded() ? 1 : 0;
}

void CatFrame(benchmark::State& state) {
    Level level;
    PlayerZuri* cat = level.Spawn<PlayerZuri>("Characters/Cat", Vector3(100, 0.45f, 0));
    if (!cat) {
        state.SkipWithError("no cat template");
        return;
    }
    RunFrames(state, level, cat, true);
}
BENCHMARK(CatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The cat with every ability running: assembled, so its float takes part too, with a toast on its back.
void AssembledCatFrame(benchmark::State& state) {
    Level level;
    PlayerZuri* cat = level.Spawn<PlayerZuri>("Characters/Cat", Vector3(100, 0.45f, 0));
    PlayerToast* toast = level.Spawn<PlayerToast>("Characters/Toast", Vector3(104, 0.3f, 0));
    if (!cat || !toast) {
        state.SkipWithError("no cat or toast template");
        return;
    }
    cat->playerToast = toast;
    level.engine->Step();
    toast->SetInControl(true);
    cat->InitAssembleState(0);
    cat->TryAssemble(toast);
    RunFrames(state, level, cat, true);
    state.counters["assembled"] = cat->IsAssembled ? 1 : 0;
}
BENCHMARK(AssembledCatFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ToastFrame(benchmark::State& state) {
    Level level;
    PlayerToast* toast = level.Spawn<PlayerToast>("Characters/Toast", Vector3(100, 0.3f, 0));
    if (!toast) {
        state.SkipWithError("no toast template");
        return;
    }
    toast->SetVisible(true);
    toast->SetInControl(true);
    RunFrames(state, level, toast, false);
}
BENCHMARK(ToastFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame in which the preview samples the jump's arc and its obstacle casts (every second frame
// while charging). Budget: 100 us.
void ToastPreviewSamplingFrame(benchmark::State& state) {
    Level level;
    PlayerToast* toast = level.Spawn<PlayerToast>("Characters/Toast", Vector3(100, 0.3f, 0));
    ToastCharacterFlipJumpPreview* preview = toast ? toast->FlipJumpAbilityPreview() : nullptr;
    if (!preview) {
        state.SkipWithError("no toast template or preview");
        return;
    }
    toast->SetVisible(true);
    toast->SetInControl(true);
    // Settle it on the floor so that the arc is the ground jump's.
    for (int i = 0; i < 64; ++i)
        level.engine->Step();
    preview->SetLineVisible(true, true);
    preview->CollectCastPoint();
    RunFrames(state, level, toast, false, [preview] { preview->CollectCastPoint(); });
}
BENCHMARK(ToastPreviewSamplingFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
