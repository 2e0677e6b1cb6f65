// The engine's own cost of a frame: 10,000 behaviours whose Update does nothing; and a frame of the
// title as a headless run shows it, once drawn through the null back-end with its draw list asked for
// (budget 1 ms) and once
// rasterised by the software surface (budget 6 ms), with the heap allocations per frame (none on the
// idle title); and a frame of a boss arena in its fight, headless (no allocation).

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "app/SceneTable.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/LocalGameService.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/gravity/BossGravity.h"
#include "game/bosses/gravity/BossGravityFlow.h"
#include "game/bosses/stove/BossStoveFlow.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/services/VeskSaveFixer.h"
#include "game/story/StoryComponents.h"
#include "version/Version.h"

#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

class Idle : public engine::Behaviour {
public:
    void Update() override { benchmark::ClobberMemory(); }
};

void FrameOverIdleBehaviours(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::EngineConfig config;
    config.dataDir = "/tmp";
    engine::Engine engine(config);
    for (int64_t i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("idle")->AddComponent<Idle>();
    engine.Step(); // every Start
    for (auto _ : state)
        engine.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The program's start, as a headless run makes it, up to the title once the loading screen is gone;
// or, given a scene, that scene loaded straight away as `--scene` loads it, with its keys played by
// the scripted input back-end.
struct TitleRun {
    explicit TitleRun(bool surface, const char* scene = nullptr, const char* keys = "") {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
        dataDir = std::filesystem::temp_directory_path() / ("zuri-bench-frame-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        // Before the scene table reads the level scenes, which name these flows and components.
        WorldBaseGameFlow::Register();
        BossScenes::Register();
        BossStoveFlow::Register();
        BossGravityFlow::Register();
        StoryComponents::Register();
        engine = std::make_unique<engine::Engine>(config);
        // As the program: no one reads the sound engine's record.
        engine::audio::SoundEngine::Get().KeepLog(false);
        VeskSaveFixer::Run();
        engine::services::GameService::Install<engine::services::LocalGameService>(
            engine::services::SignInStatus::Success);
        std::string error;
        if (!engine::input::InputMapping::LoadCatalog(error))
            failure = "input: " + error;
        SceneTable::RegisterAll();
        // The title's backdrop plays a level: its characters and gadgets are known as in the program.
        ZuriCharacterClasses::Register();
        engine::platformer::CharacterFile::RegisterAll();
        GadgetTemplates::Install();
        auto& render = engine::RenderSystem::Get();
        if (!(surface ? render.UseSurface(config.windowWidth, config.windowHeight)
                      : render.UseHeadless(config.windowWidth, config.windowHeight)))
            failure = "no software surface";
        Version::LoadAtStart();
        if (scene) {
            auto events = engine::input::ScriptedInputBackend::Parse(keys, "bench", error);
            if (!events)
                failure = "keys: " + error;
            else
                input = std::make_unique<engine::input::ScriptedInputBackend>(std::move(*events));
            engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single);
            return;
        }
        // The title's drawing is what is measured: its draw list is built every frame, as a headless
        // run does not for frames whose picture no one asks for.
        render.SetKeepDrawList(true);
        engine::SceneManager::LoadScene(SceneTable::FirstScene(), engine::LoadSceneMode::Single);
        auto onTitle = [] {
            return engine::SceneManager::GetSceneByName(GameLauncher::MAIN_MENU) &&
                   !engine::SceneManager::GetSceneByName(LoadingManager::LOADING_SCREEN);
        };
        for (int frame = 0; frame < 3000 && !onTitle(); ++frame)
            engine->Step();
        if (!onTitle())
            failure = "the title did not open";
        // Whatever the title does once, settles.
        for (int frame = 0; frame < 120; ++frame)
            engine->Step();
    }
    ~TitleRun() {
        input.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::input::ScriptedInputBackend> input;
    std::string failure;
};

void TitleFrame(benchmark::State& state, bool surface) {
    TitleRun run(surface);
    if (!run.failure.empty()) {
        state.SkipWithError(run.failure.c_str());
        return;
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::Allocations();
        run.engine->Step();
        allocations += zuri::testing::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["draws"] = double(engine::RenderSystem::Get().drawList().records().size());
}

void BM_TitleFrameHeadless(benchmark::State& state) {
    TitleFrame(state, false);
}
void BM_TitleFrameOnTheSoftwareSurface(benchmark::State& state) {
    TitleFrame(state, true);
}

// World 5's boss arena in its fight: the intro dialog taken on by a key, the pod in phase 1 warning
// and firing its beams while the cat and the toast wait where they start, out of the beams' reach.
// Budget: no allocation per frame.
void BM_BossArenaFrame(benchmark::State& state) {
    TitleRun run(false, "Level W05-Boss", "400 key down E\n401 key up E\n");
    if (!run.failure.empty()) {
        state.SkipWithError(run.failure.c_str());
        return;
    }
    // The intro's 5 s and the name card, then a few of the pod's cycles before measuring, the last
    // one whole with its weak spot shown and hidden, so that what a first showing makes once (the
    // spot's first start) is not counted as a frame's.
    for (int frame = 0; frame < 1200; ++frame)
        run.engine->Step();
    BossGravity* boss = engine::GameObject::FindObjectOfType<BossGravity>();
    bool shown = false;
    for (int frame = 0; boss && frame < 4000 && !(shown && !boss->isWeaknessExpose1); ++frame) {
        shown = shown || boss->isWeaknessExpose1;
        run.engine->Step();
    }
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["boss_scene"] = engine::SceneManager::GetSceneByName("Level W05-Boss") ? 1 : 0;
}

} // namespace

BENCHMARK(FrameOverIdleBehaviours)->Arg(10'000)->Unit(benchmark::kMicrosecond);
// Fixed frame counts keep the measure on the idle title: left alone for half an hour of play, the
// game opens other things.
BENCHMARK(BM_TitleFrameHeadless)->Iterations(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TitleFrameOnTheSoftwareSurface)->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BossArenaFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
