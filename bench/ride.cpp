// One frame of the ride as the program plays it headless, no picture asked for: a course of 500
// objects built by the ride's scene builder, the rider started without an intro and surfing, with a
// jump and a throw of the toast in turn; the objects stand beside the track, so every test runs and
// none is met. BM_RideFrame reports the heap allocations of the frames that start no motion and of
// those that start one (a jump, a throw, and the thrown toast's fall in a frame of its own): the tween
// engine holds each motion's end call in the tween's own slot, so neither kind allocates.
// BM_RideRespawn is one fall's way back: the respawn at the checkpoint and the frame after it.

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/render/RenderSystem.h"
#include "game/hub/ride/RollerCourse.h"
#include "game/hub/ride/RollerScene.h"
#include "game/hub/ride/rider/RollerZuriAnimation.h"
#include "game/hub/ride/rider/RollerZuriPlayer.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

constexpr int kObjects = 500;

RollerCourse BigCourse() {
    RollerCourse course;
    course.scene = "Bench Ride";
    course.playIntroOnAwake = false;
    RollerCourseTrack track{"main", {}};
    for (int i = 0; i <= 200; ++i)
        track.points.push_back({8 * std::sin(i * 0.3f), 2 * std::sin(i * 0.2f), 25.0f * i});
    course.tracks.push_back(track);
    course.cameras.resize(5);
    const RollerCourseKind kinds[] = {RollerCourseKind::Obstacle, RollerCourseKind::Collectable,
                                      RollerCourseKind::CamTrigger, RollerCourseKind::CheckPoint,
                                      RollerCourseKind::CloudWall};
    for (int i = 0; i < kObjects - 1; ++i) {
        RollerCourseObject object;
        object.kind = kinds[i % 5];
        object.percent = 0.002 + 0.99 * i / kObjects;
        // Beside the track: tested every frame, met never.
        object.offset = {i % 2 ? 12.0f : -12.0f, 0.5f, 0};
        course.objects.push_back(object);
    }
    RollerCourseObject ending;
    ending.kind = RollerCourseKind::Ending;
    ending.percent = 1;
    course.objects.push_back(ending);
    return course;
}

struct RideRun {
    RideRun() {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() / ("zuri-bench-ride-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        engine::StaticReset::RunAll();
        engine = std::make_unique<engine::Engine>(config);
        engine::audio::SoundEngine::Get().KeepLog(false);
        engine::RenderSystem::Get().UseHeadless(config.windowWidth, config.windowHeight);
        RollerScene::Register(BigCourse());
        engine::SceneManager::LoadScene("Bench Ride", engine::LoadSceneMode::Single);
        for (int frame = 0; frame < 4; ++frame)
            engine->Step();
        rider = engine::GameObject::FindObjectOfType<RollerZuriPlayer>();
        if (!rider)
            return;
        GameUtil::Dispatch(rider, GameEvent::MiniGameStart);
        // Past the first allocations of every motion.
        for (int64_t frame = 0; frame < 256; ++frame)
            Drive(frame);
    }
    ~RideRun() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    static bool StartsMotion(int64_t frame) { return frame % 64 == 0 || frame % 32 == 16; }
    // A jump every half second and a throw every second, then the frame.
    void Drive(int64_t frame) {
        if (RollerZuriAnimation* looks = rider->zuriAnimation.Get()) {
            if (frame % 64 == 0 && rider->isAssembled)
                rider->Disassemble();
            else if (frame % 32 == 16)
                looks->JumpTween();
        }
        engine->Step();
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    RollerZuriPlayer* rider = nullptr;
};

void BM_RideFrame(benchmark::State& state) {
    RideRun run;
    if (!run.rider) {
        state.SkipWithError("the ride was not built");
        return;
    }
    int64_t steady = 0, steadyFrames = 0, motion = 0, motionFrames = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.Drive(frames);
        const int64_t made = zuri::testing::AllocationsAndSlabBlocks() - before;
        if (RideRun::StartsMotion(frames))
            motion += made, ++motionFrames;
        else
            steady += made, ++steadyFrames;
        ++frames;
    }
    state.counters["allocs_per_frame"] = steadyFrames ? double(steady) / double(steadyFrames) : 0.0;
    state.counters["allocs_per_motion_frame"] = motionFrames ? double(motion) / double(motionFrames) : 0.0;
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_RideFrame)->Unit(benchmark::kMicrosecond);

void BM_RideRespawn(benchmark::State& state) {
    RideRun run;
    if (!run.rider) {
        state.SkipWithError("the ride was not built");
        return;
    }
    for (auto _ : state) {
        run.rider->OnBlankOutShowEnd();
        run.engine->Step();
    }
}
BENCHMARK(BM_RideRespawn)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
