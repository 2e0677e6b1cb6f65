// One frame of a mini-game round as the program plays it headless, no picture asked for: the game's
// shipped scene built from its level file and its scene data, the pair in play, the round started,
// then frames with the game's objects kept moving. Reported per game as BM_MiniGameFrame/<game>, with
// the heap allocations per frame (a steady round allocates nothing).

#include "game/hub/minigames/MiniGames.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/spline/SplineMesh.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/rings/MiniGameFlowVesk.h"
#include "game/hub/minigames/scrolling/MiniGameFlowWallKick.h"
#include "game/hub/minigames/snake/MiniGameFlowSnakeCat.h"
#include "game/hub/minigames/snake/SnakeCat.h"
#include "game/hub/minigames/squash/MgSquashBall.h"
#include "game/hub/minigames/stacking/MiniGameFlowToastyStack.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

// A game's shipped scene, loaded and played up to its round's start.
struct MiniGameRun {
    explicit MiniGameRun(const std::string& folder) {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir =
            std::filesystem::temp_directory_path() / ("zuri-bench-minigame-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        engine::StaticReset::RunAll();
        engine = std::make_unique<engine::Engine>(config);
        engine::audio::SoundEngine::Get().KeepLog(false);
        GadgetTemplates::Install();
        ZuriCharacterClasses::Register();
        engine::platformer::CharacterFile::RegisterAll();
        MiniGames::Register();
        engine::RenderSystem::Get().UseHeadless(config.windowWidth, config.windowHeight);
        std::string error;
        std::vector<std::string> warnings;
        auto source = LevelSceneTable::ReadSource(LevelSceneTable::ContentRoot() / "MiniGames" / folder /
                                                      LevelSceneTable::kLevelFile,
                                                  error, warnings);
        if (!source) {
            engine::Log::Error("{}", error);
            return;
        }
        LevelSceneTable::Register(*source);
        engine::SceneManager::LoadScene(source->name, engine::LoadSceneMode::Single);
        for (int frame = 0; frame < 60; ++frame)
            engine->Step();
        if (engine::GameObject* any = engine::GameObject::Find("Mini Game Frame"))
            GameUtil::Dispatch(any, GameEvent::MiniGameStart);
        engine->Step();
        ready = true;
    }
    ~MiniGameRun() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    bool ready = false;
};

// A game's case: its scene folder below "levels/MiniGames" and what keeps its round running (called
// before every frame with the frame's number).
struct MiniGameCase {
    const char* folder;
    std::function<void(MiniGameRun&, int64_t frame)> drive;
};

void BM_MiniGameFrame(benchmark::State& state, const MiniGameCase& game) {
    MiniGameRun run(game.folder);
    if (!run.ready) {
        state.SkipWithError("the scene cannot be read");
        return;
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        game.drive(run, frames);
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
}

// The games' cases, each game a constant and its BENCHMARK_CAPTURE line, in this one block.
const MiniGameCase kSquash{"Zuri Squash", [](MiniGameRun&, int64_t frame) {
                               // Back to its start before it reaches the floor, so the round runs on.
                               if (frame % 64 != 0)
                                   return;
                               if (auto* ball = engine::GameObject::FindObjectOfType<MgSquashBall>()) {
                                   ball->transform()->SetPosition({45, 53, 0});
                                   ball->moveDirection = engine::Vector3(1, -1, 0).normalized();
                                   ball->isMoving = true;
                               }
                           }};

BENCHMARK_CAPTURE(BM_MiniGameFrame, squash, kSquash)->Unit(benchmark::kMicrosecond);

// Pipe dodging and wall kick: both characters frozen where they stand, the layer put so that the
// player is just past the next mark before each frame, so that every frame scores one point and
// moves the oldest obstacle ahead. Measured once the pool is full: 1,000 frames, 1,000 points, ten
// obstacles all along. Each point's tick is one sound post, which the sound engine keeps as an entry
// in its pooled storage: that is the one block a frame counts.
struct ScrollingCase {
    const char* folder;
};

void BM_MiniGameFrame(benchmark::State& state, const ScrollingCase& game) {
    MiniGameRun run(game.folder);
    auto* flow = engine::GameObject::FindObjectOfType<MiniGameScrollingFlow>();
    if (!run.ready || !flow || !flow->playerTF || !flow->movingParent || !flow->scoreManager) {
        state.SkipWithError("the scene cannot be read");
        return;
    }
    if (ZuriPlayerManager* players = flow->playerManager.Get()) {
        if (PlayerZuri* cat = players->playerZuri())
            cat->Freeze();
        if (PlayerToast* toast = players->playerToast())
            toast->Freeze();
    }
    const bool vertical = dynamic_cast<MiniGameFlowWallKick*>(flow) != nullptr;
    const auto passNextMark = [flow, vertical] {
        engine::Transform* layer = flow->movingParent.Get();
        const engine::Vector3 player = flow->playerTF.Get()->position();
        engine::Vector3 at = layer->position();
        (vertical ? at.y : at.x) = (vertical ? player.y : player.x) - (flow->lastScorePos + 0.01f);
        layer->SetPosition(at);
    };
    while (flow->ObstacleCount() < MiniGameScrollingFlow::kMaxCount) {
        passNextMark();
        run.engine->Step();
    }
    const int before = flow->scoreManager.Get()->Score();
    int64_t allocations = 0;
    for (auto _ : state) {
        passNextMark();
        const int64_t was = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - was;
    }
    const int points = flow->scoreManager.Get()->Score() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["points"] = points;
    state.counters["obstacles"] = flow->ObstacleCount();
    if (points != state.iterations() || flow->ObstacleCount() != MiniGameScrollingFlow::kMaxCount)
        state.SkipWithError("a frame without its point, or a pool that is not ten");
}

// Ring threats: the pair waits assembled at the centre, where the rings vanish short of the cat, so
// the round runs on; rings keep coming. Allocations are counted on the frames that neither make nor
// destroy a ring.
struct RingCase {
    const char* folder;
};

void BM_MiniGameFrame(benchmark::State& state, const RingCase& game) {
    MiniGameRun run(game.folder);
    auto* flow = engine::GameObject::FindObjectOfType<MiniGameFlowVesk>();
    if (!run.ready || !flow) {
        state.SkipWithError("the scene cannot be read");
        return;
    }
    int64_t allocations = 0;
    int64_t quiet = 0;
    for (auto _ : state) {
        const float lastRing = flow->lastGenerateTime;
        const size_t rings = flow->veskThreats.size();
        const int64_t was = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        const int64_t made = zuri::testing::AllocationsAndSlabBlocks() - was;
        if (flow->lastGenerateTime == lastRing && flow->veskThreats.size() == rings) {
            allocations += made;
            ++quiet;
        }
    }
    state.counters["allocs_per_frame"] = quiet ? double(allocations) / double(quiet) : 0.0;
    state.counters["rings_alive"] = double(flow->veskThreats.size());
    if (flow->isGameOvered())
        state.SkipWithError("the round ended");
}

BENCHMARK_CAPTURE(BM_MiniGameFrame, pipes, ScrollingCase{"Flappy Zuri"})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MiniGameFrame, wall_kick, ScrollingCase{"Wall Kick"})
    ->Iterations(1000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MiniGameFrame, rings, RingCase{"Ring Threat"})->Unit(benchmark::kMicrosecond);
// ---- Snake and toast stacking ---------------------------------------------------------------------

// The snake round going round a square of the grid, its body sliding after every move, with a toast
// swallowed every 20 frames so that slides and swallows meet in one frame. Also reports the body's
// rebuilds per frame and the most in any one frame (budget: 1).
void BM_MiniGameFrameSnake(benchmark::State& state) {
    MiniGameRun run("Zuri Snake");
    SnakeCat* snake = engine::GameObject::FindObjectOfType<SnakeCat>();
    engine::SplineMesh* mesh = snake ? snake->bodyMesh.Get() : nullptr;
    if (!run.ready || !mesh) {
        state.SkipWithError("the scene cannot be read");
        return;
    }
    const SnakeCat::Presses turns[] = {{true, false, false, false},
                                       {false, false, true, false},
                                       {false, true, false, false},
                                       {false, false, false, true}};
    // Two moves a side, a swallow every 20 frames.
    const auto drive = [&](int64_t frame) {
        if (frame % 66 == 0)
            snake->Steer(turns[(frame / 66) % 4]);
        if (frame % 20 == 0)
            snake->PlaySwallow();
    };
    // One whole round of the square first: the body's mesh takes the room its shapes need once.
    constexpr int64_t kCycle = 4 * 66;
    for (int64_t frame = 0; frame < kCycle; ++frame) {
        drive(frame);
        run.engine->Step();
    }
    int64_t frames = kCycle, allocations = 0, worst = 0;
    const int64_t first = mesh->rebuildCount();
    for (auto _ : state) {
        drive(frames);
        const int64_t rebuilds = mesh->rebuildCount();
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        worst = std::max(worst, mesh->rebuildCount() - rebuilds);
        ++frames;
    }
    const int64_t measured = frames - kCycle;
    state.counters["allocs_per_frame"] = measured ? double(allocations) / double(measured) : 0.0;
    state.counters["rebuilds_per_frame"] =
        measured ? double(mesh->rebuildCount() - first) / double(measured) : 0.0;
    state.counters["max_rebuilds_in_a_frame"] = double(worst);
    state.counters["round_over"] = snake->brain && snake->brain->IsGameOver() ? 1 : 0;
}
BENCHMARK(BM_MiniGameFrameSnake)
    ->Name("BM_MiniGameFrame/snake")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// The stacking round with the cat standing: a toast every second, a hazard every 5 to 10 s and the
// catch box's overlap into its fixed ten entries each frame. Allocations are counted on the frames
// that spawn neither; the spawns report their own count per spawn.
void BM_MiniGameFrameToastStack(benchmark::State& state) {
    MiniGameRun run("Toast Stack");
    auto* flow = engine::GameObject::FindObjectOfType<MiniGameFlowToastyStack>();
    if (!run.ready || !flow) {
        state.SkipWithError("the scene cannot be read");
        return;
    }
    int64_t quietAllocations = 0, quiet = 0, spawnAllocations = 0, spawns = 0;
    for (auto _ : state) {
        const float toastDue = flow->spawnTime, hazardDue = flow->deadlyTime;
        const int64_t was = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        const int64_t made = zuri::testing::AllocationsAndSlabBlocks() - was;
        if (flow->spawnTime == toastDue && flow->deadlyTime == hazardDue) {
            quietAllocations += made;
            ++quiet;
        } else {
            spawnAllocations += made;
            ++spawns;
        }
    }
    state.counters["allocs_per_frame"] = quiet ? double(quietAllocations) / double(quiet) : 0.0;
    state.counters["spawns"] = double(spawns);
    state.counters["allocs_per_spawn"] = spawns ? double(spawnAllocations) / double(spawns) : 0.0;
    state.counters["stack"] = double(flow->fallingToasts.size());
}
BENCHMARK(BM_MiniGameFrameToastStack)
    ->Name("BM_MiniGameFrame/toast_stack")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// ---- end of snake and toast stacking --------------------------------------------------------------

} // namespace

BENCHMARK_MAIN();
