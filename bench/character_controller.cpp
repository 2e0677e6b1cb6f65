// The ray-cast body controller: one move (8 + 8 rays) in a level of 2,000 colliders, and one whole
// frame of 2 characters and 20 crate-like bodies in that level. Each reports the allocations made
// per move or frame (the goal for a move is none).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "engine/platformer/CharacterJump.h"

#include "support/CountingAllocator.h"
#include "support/PlatformerLevel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

ZURI_COUNTING_ALLOCATOR()

namespace {

using namespace engine;
using namespace engine::platformer;

// 1/64 s is 0.015625 s, which a float holds exactly, so repeated steps bring no rounding from the
// step itself.
constexpr float kDt = 1.0f / 64.0f;

// The benchmarks' level of 2,000 colliders.
struct Level {
    std::unique_ptr<Engine> engine;

    // The engine is made before the scene, and the scene before the colliders that fill it. The
    // Warning level keeps Info lines out of the measured work.
    Level() {
        Log::SetMinimumLevel(LogLevel::Warning);
        EngineConfig config;
        config.dataDir = "/tmp";
        engine = std::make_unique<Engine>(config);
        SceneManager::CreateScene("Bench");
        testing::MakeBenchLevel();
    }
};

void OneMove(benchmark::State& state) {
    Level level;
    BodyController* body = testing::MakeBody("Body", {100, 0.5f}, {0.9f, 0.9f});
    // One step before the loop keeps the first frame's work out of the figures.
    level.engine->Step();
    int64_t moves = 0, allocations = 0;
    // The direction turns every 64 moves, one simulated second: moves 0 to 63 push right, 64 to
    // 127 left.
    for (auto _ : state) {
        // Walks to and fro on the floor, falling onto it each move.
        body->SetHorizontalForce((moves / 64) % 2 == 0 ? 6.0f : -6.0f);
        // Only Move lies between the two readings, so setting the force is timed but its
        // allocations are not counted.
        const int64_t before = zuri::testing::Allocations();
        body->Move(kDt);
        allocations += zuri::testing::Allocations() - before;
        ++moves;
    }
    state.counters["allocs_per_move"] = moves ? double(allocations) / double(moves) : 0.0;
    // Taken after the last move: 0 means the body ended in the air, so the timings may not be
    // those of a body on the floor.
    state.counters["grounded"] = body->State.IsGrounded() ? 1 : 0;
}
BENCHMARK(OneMove)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// CacheAbilities comes after both abilities are attached, so that the cache can include them.
Character* MakeCharacter(Vector2 at) {
    BodyController* body = testing::MakeBody("Character", at, {0.9f, 0.9f});
    GameObject* object = body->gameObject();
    auto* character = object->AddComponent<Character>();
    character->PlayerID = "Bench";
    object->AddComponent<CharacterHorizontalMovement>();
    object->AddComponent<CharacterJump>();
    character->CacheAbilities();
    return character;
}

void FrameOfTwoCharactersAndTwentyCrates(benchmark::State& state) {
    Level level;
    std::vector<Character*> characters = {MakeCharacter({50, 1}), MakeCharacter({150, 1})};
    // The crates stand at x = 60, 64 and so on to 136, all between the characters at 50 and 150.
    for (int i = 0; i < 20; ++i)
        testing::MakeBody("Crate", {60.0f + 4.0f * float(i), 3}, {1, 1});
    level.engine->Step();
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        // FindAbility's result is used without a null check, which relies on MakeCharacter having
        // added the movement.
        for (Character* character : characters)
            character->FindAbility<CharacterHorizontalMovement>()->SetHorizontalMove(
                (frames / 64) % 2 ? 1.0f : -1.0f);
        const int64_t before = zuri::testing::Allocations();
        level.engine->Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    // The bodies made here number 2 + 20 = 22, so a lower figure means that some were not in the
    // measured frame.
    state.counters["controllers"] = double(Engine::Current().GetModule<BodyControllerSystem>().size());
}
BENCHMARK(FrameOfTwoCharactersAndTwentyCrates)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
