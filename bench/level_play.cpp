// A level scene as the program plays it headless: a 2,000-unit level (walls in the theme's tiles,
// check points, rooms and 50 gadgets drawn in turn from every gadget family: rooms and buttons;
// gates, platforms, gravity and sectors; toasters, hazards and surfaces; tubes, the droid, exits and
// collectibles) with the cat and the toast in it. One frame of play as a headless run plays it, no
// picture asked for (budget 0.1 ms, no allocation), and the same frame with its draw list asked for,
// with their heap allocations; the bake that builds the scene from the level file, and
// the start as `--level` makes it, up to the first played frame.

#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputMapping.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/GadgetTemplates.h"

#include "src/game/flow/level/LevelFiles.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

using level_test::Record;

// As the shipped levels' walls: drawn with the tiles of the level's theme.
UnitData ThemeWall(int32_t uid, GridRect rect) {
    UnitData record = Record(uid, UnitType::Wall, rect);
    record.intDict = std::make_shared<UnitIntDict>();
    (*record.intDict)["visual"] = 1;
    return record;
}

// Rows of floors with a room and a check point each, the gadgets along them.
LevelData BigLevel() {
    LevelData level;
    level.uid = 1;
    level.timestamp = 1767225600;
    level.name = "Bench";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    int32_t uid = 100;
    level.AddUnit(Record(++uid, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(++uid, UnitType::PlayerToast, GridRect(54, 45)));
    int gadgets = 0;
    // One after another from each family, so every family is present however the 50 fall.
    const struct {
        UnitType type;
        int width, height;
    } kinds[] = {
        {UnitType::Button, 1, 1},
        {UnitType::PosGate, 1, 4},
        {UnitType::Toaster, 1, 1},
        {UnitType::ExitPortal, 2, 2},
        {UnitType::KeyOrb, 1, 1},
        {UnitType::MovingPlatform, 3, 1},
        {UnitType::JellyBlock, 2, 2},
        {UnitType::Collectible, 1, 1},
        {UnitType::ToastSensor, 2, 2},
        {UnitType::GravityZone, 3, 3},
        {UnitType::Deadly, 3, 1},
        {UnitType::LevelEntranceTube, 2, 2},
        {UnitType::TimerZone, 2, 3},
        {UnitType::HiddenSector, 3, 3},
        {UnitType::ButterPaddle, 3, 1},
        {UnitType::SwapDroid, 1, 1},
        {UnitType::KittySwitchButton, 1, 1},
        {UnitType::RotGate, 1, 5},
        {UnitType::CloudWall, 1, 4},
        {UnitType::RotTubeConnector, 2, 2},
    };
    for (int row = 0; level.unitDataList.size() < 2000; ++row) {
        const int y = 40 + row * 30;
        level.AddUnit(Record(++uid, UnitType::CameraBounds, GridRect({0, y}, {400, y + 29})));
        level.AddUnit(Record(++uid, UnitType::PlayerCheckPoint, GridRect({4, y + 5}, {5, y + 6})));
        for (int x = 0; x < 400 && level.unitDataList.size() < 2000; x += 4) {
            level.AddUnit(ThemeWall(++uid, GridRect({x, y}, {x + 3, y + 3})));
            if (gadgets < 50 && x % 32 == 8 && level.unitDataList.size() < 2000) {
                const auto& kind = kinds[gadgets % std::size(kinds)];
                level.AddUnit(Record(++uid, kind.type,
                                     GridRect({x, y + 4}, {x + kind.width - 1, y + 3 + kind.height})));
                ++gadgets;
            }
        }
    }
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

struct LevelRun {
    LevelRun() {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() / ("zuri-bench-level-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir / "Bench" / "Big");
        levelFile = dataDir / "Bench" / "Big" / "main.zlv";
        std::ofstream(levelFile, std::ios::binary) << BigLevel().WriteFile();
        engine::EngineConfig config;
        config.dataDir = dataDir;
        config.headless = true;
        // Each run is a fresh program: the statics the last run left (the save layer's "after quit"
        // among them) start over, as between tests.
        engine::StaticReset::RunAll();
        engine = std::make_unique<engine::Engine>(config);
        // As the program: no one reads the sound engine's record.
        engine::audio::SoundEngine::Get().KeepLog(false);
        // The cat walks by its keys, as a player's: right and back left, 96 frames each way.
        std::string error;
        if (!engine::input::InputMapping::LoadCatalog(error))
            failure = "input: " + error;
        input = std::make_unique<engine::input::ScriptedInputBackend>();
        for (int64_t frame = 100; frame < 40'000; frame += 192) {
            input->Key(frame, "D", true);
            input->Key(frame + 96, "D", false);
            input->Key(frame + 96, "A", true);
            input->Key(frame + 192, "A", false);
        }
        GadgetTemplates::Install();
        ZuriCharacterClasses::Register();
        engine::platformer::CharacterFile::RegisterAll();
        engine::RenderSystem::Get().UseHeadless(config.windowWidth, config.windowHeight);
        source.name = "Level Bench-Big";
        source.levelFile = levelFile;
    }
    ~LevelRun() {
        input.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Open() {
        LevelSceneTable::Register(source);
        engine::SceneManager::LoadScene(source.name, engine::LoadSceneMode::Single);
        engine->Step();
        for (const char* path : {"Characters/Cat", "Characters/Toast"})
            if (auto character = engine::Template::Load(path)) {
                engine::GameObject* made = engine::Instantiate(*character, engine::Vector3{50, 46, 0},
                                                               engine::Quaternion::identity());
                toast = toast ? toast : made->GetComponent<PlayerToast>();
                cat = cat ? cat : made->GetComponent<PlayerZuri>();
                ++characters;
            }
        for (int frame = 0; frame < 60; ++frame)
            engine->Step();
        if (toast)
            toast->SetVisible(true);
    }
    // The toast in motion: it flip-jumps every 192 frames (a jump lasts some 170), one way and back,
    // and lands; the cat walks by its keys meanwhile.
    void Move(int64_t frame) {
        // A jump's sideways force is along the toast's facing: turned into the way wanted, so that it
        // goes back and forth where it is instead of drifting off the level.
        if (toast && toast->FlipJumpAbility() && frame % 192 == 0) {
            const float way = (frame / 192) % 2 ? -4.0f : 4.0f;
            toast->FlipJumpAbility()->Jump({toast->IsFacingRight ? way : -way, 12.0f});
        }
    }
    std::filesystem::path dataDir;
    std::filesystem::path levelFile;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::input::ScriptedInputBackend> input;
    std::string failure;
    LevelScene::Source source;
    PlayerToast* toast = nullptr;
    PlayerZuri* cat = nullptr;
    int characters = 0;
};

void BM_LevelFrame(benchmark::State& state) {
    LevelRun run;
    if (!run.failure.empty()) {
        state.SkipWithError(run.failure.c_str());
        return;
    }
    run.Open();
    float catLeast = 1e9f, catMost = -1e9f, toastLeast = 1e9f, toastMost = -1e9f;
    // One whole cycle of the toast's jumps before measuring, so that what grows once (the first
    // jump's tweens, the first landing's) is not counted as a frame's; the measure goes on with the
    // same cycle, so anything a jump or a landing makes each time still is.
    int64_t frames = 0;
    for (; frames < 384; ++frames) {
        run.Move(frames);
        run.engine->Step();
    }
    int64_t allocations = 0;
    const int64_t warmed = frames;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.Move(frames);
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
        if (run.cat) {
            const float x = run.cat->transform()->position().x;
            catLeast = std::min(catLeast, x);
            catMost = std::max(catMost, x);
        }
        if (run.toast) {
            const float x = run.toast->transform()->position().x;
            toastLeast = std::min(toastLeast, x);
            toastMost = std::max(toastMost, x);
        }
    }
    frames -= warmed;
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["units"] = 2000;
    state.counters["toast_x"] = run.toast ? run.toast->transform()->position().x : 0;
    // How far the cat walked and the toast jumped to and fro: 0 for a character that stood, and a
    // toast that left the level would show its fall's length.
    state.counters["cat_walk"] = run.cat ? catMost - catLeast : 0;
    state.counters["toast_jump"] = run.toast ? toastMost - toastLeast : 0;
    state.counters["characters"] = run.characters;
}

// The same frame with its draw list built, as for a picture: what drawing the level costs.
void BM_LevelFrameDrawn(benchmark::State& state) {
    LevelRun run;
    engine::RenderSystem::Get().SetKeepDrawList(true);
    run.Open();
    int64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        run.engine->Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["draws"] = double(engine::RenderSystem::Get().drawList().records().size());
}

void BM_LevelBake(benchmark::State& state) {
    LevelRun run;
    LevelSceneTable::Register(run.source);
    for (auto _ : state) {
        engine::SceneManager::LoadScene(run.source.name, engine::LoadSceneMode::Single);
        run.engine->Step();
    }
}

// As `--level` starts: the file read and checked once, its scene settings, the scene registered with
// the records read and loaded, and its first frame played. Budget: 60 ms of CPU. A program's start
// has no level before it, so the last iteration's level is unloaded outside the measure.
void BM_LevelStart(benchmark::State& state) {
    LevelRun run;
    engine::SceneManager::Register("Bench Empty", "", [](engine::Scene&) {});
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> warnings;
        auto level = LevelSceneTable::CheckLevelFile(run.levelFile, error);
        auto source = LevelSceneTable::ReadSource(run.levelFile, error, warnings);
        if (!level || !source) {
            state.SkipWithError(error.c_str());
            break;
        }
        source->level = std::move(level);
        LevelSceneTable::Register(*source);
        engine::SceneManager::LoadScene(source->name, engine::LoadSceneMode::Single);
        run.engine->Step();
        state.PauseTiming();
        engine::SceneManager::LoadScene("Bench Empty", engine::LoadSceneMode::Single);
        run.engine->Step();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LevelStart)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrameDrawn)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelBake)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
