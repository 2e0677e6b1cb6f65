// The level editor's scene "Level Design" as the program builds it, headless, with a level of 5,000
// units (walls in rows with a room and a check point each, and the players) in its library: one idle
// frame of the editor with the level open (no picture asked for; with its heap allocations), a save
// with its 576 x 324 thumbnail (the frames from the save's request to the camera put back), the
// play-test's start behind the curtain and its end, and opening the level from the browse screen up to
// the edit state; then one step of each grid gesture (a place, a paint or drag step, an erase step, a
// cursor jump with its trail, an idle frame with a unit selected, a step at the end of a 250-tile
// tube); the undo and redo of a deleted button's links; the group tool's select, drag step,
// release, undo and redo; and the unit edit menu of a button linked to 16 gates, built, and one
// frame of its link node dragged across them. The argument is the level's unit count.

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/editor/tools/SplineEditTool.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "app/LevelDesignScene.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/events/EventBus.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/gadgets/GadgetTemplates.h"

#include "bench/HeadlessEditor.h"
#include "src/game/flow/level/LevelFiles.h"
#include "support/CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

ZURI_COUNTING_ALLOCATOR()

namespace {

using level_test::Record;

// A benchmark's frames and what they allocate (slab blocks included), reported per frame.
struct FrameAllocations {
    int64_t allocations = 0;
    int64_t frames = 0;
    void Step(engine::Engine& engine) {
        const int64_t before = zuri::testing::AllocationsAndSlabBlocks();
        engine.Step();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - before;
        ++frames;
    }
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0.0;
    }
};

LevelData BigLevel(size_t units) {
    LevelData level;
    level.uid = 1;
    level.timestamp = 1767225600;
    level.name = "Big";
    level.versionNumber = VersionNumber(1, 0, 0);
    level.themeKey = "W01";
    int32_t uid = 100;
    level.AddUnit(Record(++uid, UnitType::PlayerKitty, GridRect(46, 45)));
    level.AddUnit(Record(++uid, UnitType::PlayerToast, GridRect(54, 45)));
    for (int row = 0; level.unitDataList.size() < units; ++row) {
        const int y = 40 + row * 30;
        level.AddUnit(Record(++uid, UnitType::CameraBounds, GridRect({0, y}, {400, y + 29})));
        level.AddUnit(Record(++uid, UnitType::PlayerCheckPoint, GridRect({4, y + 5}, {5, y + 6})));
        for (int x = 0; x < 400 && level.unitDataList.size() < units; x += 4)
            level.AddUnit(Record(++uid, UnitType::Wall, GridRect({x, y}, {x + 3, y + 3})));
    }
    level.allUnitsbounds = level.GetAllUnitsBound();
    return level;
}

struct EditorRun {
    // `edit` adds to the big level before it is written.
    explicit EditorRun(size_t units, const std::function<void(LevelData&)>& edit = {}) {
        setenv("ZURI_CONTENT_DIR", (std::string(ZURI_SOURCE_DIR) + "/content").c_str(), 1);
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        dataDir = std::filesystem::temp_directory_path() / ("zuri-bench-editor-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir / "Levels" / "Main" / "Big");
        LevelData level = BigLevel(units);
        if (edit)
            edit(level);
        std::ofstream(dataDir / "Levels" / "Main" / "Big" / "main.zlv", std::ios::binary)
            << level.WriteFile();
        engine = StartHeadlessEngine(dataDir);
        LoadLevelDesignScene();
        StepFrames(3);
        // Looked up once: a search of the whole scene in every stepped frame would be the bench's own cost.
        session = engine::GameObject::FindObjectOfType<LdToolControl>();
    }
    ~EditorRun() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void StepFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            engine->Step();
    }
    LdToolControl* tool() const { return session.Get(); }
    // Steps until the condition holds; false after 20,000 frames.
    bool StepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000; ++i) {
            if (done())
                return true;
            engine->Step();
        }
        return false;
    }
    bool Settled() const {
        const LdToolControl* session = tool();
        return session && !session->inTransition() && !GameLauncher::InLoadingState;
    }
    bool Open() {
        engine::Dispatch(nullptr, LDEvent::LoadLevel, std::string("Big"));
        engine->Step();
        return StepUntil([this] { return Settled(); }) && GameLauncher::GameMode == GameMode::LdEditLevel;
    }
    bool Leave() {
        engine::Dispatch(nullptr, LDEvent::ExitEditLevel, false);
        engine->Step();
        return StepUntil([this] { return Settled(); }) && GameLauncher::GameMode == GameMode::LdBrowse;
    }
    bool Play() {
        engine::Dispatch(nullptr, LDEvent::PlayLevel);
        return StepUntil([this] { return Settled(); }) && GameLauncher::GameMode == GameMode::LdPlayLevel;
    }
    std::filesystem::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    engine::Ref<LdToolControl> session;
};

void BM_EditorIdleFrame(benchmark::State& state) {
    EditorRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    // Past the open's notices, whose fading is the open's last step, not an idle frame's work.
    run.StepFrames(600);
    FrameAllocations counted;
    for (auto _ : state) {
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

void BM_SaveLevelWithThumbnail(benchmark::State& state) {
    EditorRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    int64_t frames = 0;
    for (auto _ : state) {
        const int64_t start = engine::Time::frameCount();
        engine::Dispatch(nullptr, LDEvent::SaveLevel);
        if (!run.StepUntil([&run] { return run.Settled(); }) || !run.tool()->lastSaveSucceeded()) {
            state.SkipWithError("the save did not end");
            break;
        }
        frames += engine::Time::frameCount() - start;
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
}

void BM_EnterPlay(benchmark::State& state) {
    EditorRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    for (auto _ : state) {
        if (!run.Play()) {
            state.SkipWithError("the play-test did not start");
            break;
        }
        state.PauseTiming();
        engine::Dispatch(nullptr, LDEvent::ExitPlayLevel);
        run.StepFrames(2);
        state.ResumeTiming();
    }
}

void BM_ExitPlay(benchmark::State& state) {
    EditorRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!run.Play()) {
            state.SkipWithError("the play-test did not start");
            break;
        }
        state.ResumeTiming();
        engine::Dispatch(nullptr, LDEvent::ExitPlayLevel);
        run.engine->Step();
    }
}

// From the browse screen's request up to the edit state, curtain included.
void BM_OpenLevel(benchmark::State& state) {
    EditorRun run(size_t(state.range(0)));
    for (auto _ : state) {
        if (!run.Open()) {
            state.SkipWithError("the level did not open");
            break;
        }
        state.PauseTiming();
        run.Leave();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_EditorIdleFrame)->Arg(5000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLevelWithThumbnail)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterPlay)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExitPlay)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLevel)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

// ---- Editing on the grid: one step of each gesture on the 5,000-unit level, through the pointer.
namespace {

// The pointer over a cell's centre, through the screen's mapping to the grid.
void PointAt(engine::Vector2Int cell) {
    const engine::Vector3 low = WorldGrid::ScreenPointToWorldPos({0, 0, 0});
    const engine::Vector3 high = WorldGrid::ScreenPointToWorldPos({1280, 720, 0});
    const engine::Vector3 centre = WorldGrid::GetWorldPosByGridPos(cell);
    engine::Input::SetMousePosition(
        {(centre.x - low.x) / (high.x - low.x) * 1280.0f, (centre.y - low.y) / (high.y - low.y) * 720.0f});
}

// Cells left free by the big level: the rows of walls leave 26 rows between them.
constexpr int kFreeRow = 50;

struct GridRun : EditorRun {
    explicit GridRun(size_t units, const std::function<void(LevelData&)>& edit = {})
        : EditorRun(units, edit) {}
    LdToolUpdateLoop* loop() const { return tool()->updateLoop.Get(); }
    void Choose(UnitType type) {
        engine::Dispatch(nullptr, LDEvent::SelectUnitType, type);
        StepFrames(1);
    }
    void Button(bool down) {
        engine::Input::SetMouseButton(0, down);
        StepFrames(1);
    }
};

} // namespace

void BM_PlaceUnit(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.Choose(UnitType::Crate);
    int x = 10;
    for (auto _ : state) {
        state.PauseTiming();
        PointAt({x++ % 390, kFreeRow});
        run.StepFrames(1);
        run.Button(true);
        engine::Input::SetMouseButton(0, false);
        state.ResumeTiming();
        // The release: the crate made, put on the grid, recorded and announced.
        run.engine->Step();
    }
}

void BM_PaintHoldStep(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.Choose(UnitType::Wall);
    PointAt({10, kFreeRow});
    run.StepFrames(1);
    run.Button(true);
    int x = 11;
    FrameAllocations counted;
    for (auto _ : state) {
        PointAt({x, kFreeRow + (x % 2)});
        x = x >= 300 ? 11 : x + 1;
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

void BM_MoveDragStep(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.Choose(UnitType::Crate);
    PointAt({10, kFreeRow});
    run.StepFrames(1);
    run.Button(true);
    run.Button(false);
    run.StepFrames(40);
    run.Button(true);
    int x = 11;
    for (auto _ : state) {
        PointAt({x, kFreeRow + (x % 3)});
        x = x >= 300 ? 11 : x + 1;
        run.engine->Step();
    }
    if (run.loop()->operatingState != ToolType::UnitMove)
        state.SkipWithError("the crate was not being moved");
}

void BM_EraseStep(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    // A stroke along a row of 4 x 4 walls: each step enters a cell, erases one wall when it is new.
    engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitDelete);
    PointAt({0, 40});
    run.StepFrames(1);
    run.Button(true);
    int x = 1;
    for (auto _ : state) {
        PointAt({x++, 41});
        run.engine->Step();
        if (x >= 399) {
            state.PauseTiming();
            x = 1;
            state.ResumeTiming();
        }
    }
}

void BM_CursorTrail(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.Choose(UnitType::Wall);
    bool far = false;
    FrameAllocations counted;
    for (auto _ : state) {
        // Jumps of 20 cells: each leaves a trail of a hundred samples.
        PointAt({far ? 30 : 10, kFreeRow});
        far = !far;
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

void BM_EditorIdleFrameSelected(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    PointAt({1, 41});
    run.StepFrames(1);
    run.Button(true);
    run.Button(false);
    run.StepFrames(60);
    if (run.loop()->operatingState != ToolType::UnitSingleSelect) {
        state.SkipWithError("no unit was selected");
        return;
    }
    FrameAllocations counted;
    for (auto _ : state) {
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

void BM_SplineHoldStep(benchmark::State& state) {
    GridRun run(size_t(state.range(0)));
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    // A tube drawn along a free row to its longest (250 tiles of 2 cells), the pointer then moved a
    // tile back and forth at its end: each step takes the last tile back or lays it again.
    run.Choose(UnitType::TubeBody);
    PointAt({-300, kFreeRow});
    run.StepFrames(1);
    run.Button(true);
    PointAt({220, kFreeRow});
    SplineEditTool* spline = run.loop()->splineEditTool.Get();
    if (!spline || !run.StepUntil([&] { return spline->reachMaxCount(); })) {
        state.SkipWithError(("the tube did not reach its longest: " +
                             std::to_string(spline ? spline->coordinateList.size() : 0) + " tiles, state " +
                             std::to_string(int(run.loop()->operatingState)))
                                .c_str());
        return;
    }
    bool back = true;
    size_t shortest = spline->coordinateList.size(), longest = shortest;
    for (auto _ : state) {
        PointAt({back ? 194 : 220, kFreeRow});
        back = !back;
        run.engine->Step();
        shortest = std::min(shortest, spline->coordinateList.size());
        longest = std::max(longest, spline->coordinateList.size());
    }
    if (longest != SplineEditTool::maxCoordCount || shortest + 4 < longest)
        state.SkipWithError("the tube's end was not stepped a tile at a time");
    state.counters["tiles"] = double(longest);
}

// ---- The history: a deletion that takes its links with it, taken back and applied again.
namespace {

constexpr int32_t kLinkedParent = 900000;
constexpr int32_t kLinkedSource = 900001;
constexpr int32_t kFirstLinkedTarget = 900010;
constexpr size_t kLinkedTargets = 16;

// A button on a moving platform, holding sixteen sliding gates, in a free row of the big level.
void AddLinkedSource(LevelData& level) {
    level.AddUnit(Record(kLinkedParent, UnitType::MovingPlatform, GridRect({100, 55}, {103, 55})));
    UnitData source = Record(kLinkedSource, UnitType::Button, GridRect(110, 55));
    source.parentUid = kLinkedParent;
    source.refUIDs = std::make_shared<std::vector<int32_t>>();
    for (size_t i = 0; i < kLinkedTargets; ++i) {
        const int x = 120 + 2 * int(i);
        level.AddUnit(Record(kFirstLinkedTarget + int32_t(i), UnitType::PosGate, GridRect({x, 55}, {x, 58})));
        source.refUIDs->push_back(kFirstLinkedTarget + int32_t(i));
    }
    level.AddUnit(source);
}

bool LinkedSourceStands(LayerGridManager& layers) {
    Unit* source = nullptr;
    return layers.TryGetUnit(kLinkedSource, source) && source->parentUnit.Get() &&
           LdEditCommandManager::TargetUids(*source).size() == kLinkedTargets;
}

} // namespace

// One undo of the button's deletion (the button made again from its record, its parent and its
// sixteen slots given back) and one redo (the links recorded away again, the button taken off the
// grid and destroyed), timed as a pair; the frame that removes the destroyed object is not timed.
void BM_UndoRedoDeleteWithLinks(benchmark::State& state) {
    GridRun run(size_t(state.range(0)), AddLinkedSource);
    if (!run.Open()) {
        state.SkipWithError("the level did not open");
        return;
    }
    LdEditCommandManager* history = run.tool()->commander.Get();
    LayerGridManager* layers = run.tool()->layerManager.Get();
    Unit* source = nullptr;
    if (!history || !layers || !LinkedSourceStands(*layers) || !layers->TryGetUnit(kLinkedSource, source)) {
        state.SkipWithError("the button did not load with its parent and its sixteen targets");
        return;
    }
    history->RecordDelete(*source, false);
    history->ExcuteDeleteUnit(kLinkedSource);
    run.StepFrames(1);
    for (auto _ : state) {
        if (!history->Undo() || !history->Redo()) {
            state.SkipWithError("the history refused the step");
            break;
        }
        state.PauseTiming();
        run.engine->Step();
        state.ResumeTiming();
    }
    history->Undo();
    run.StepFrames(1);
    if (!LinkedSourceStands(*layers))
        state.SkipWithError("the undo did not give the button its parent and its sixteen targets back");
}

BENCHMARK(BM_PlaceUnit)->Arg(5000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintHoldStep)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplineHoldStep)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveDragStep)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EraseStep)->Arg(5000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorTrail)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorIdleFrameSelected)->Arg(5000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoDeleteWithLinks)->Arg(5000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// ---- The group tool on the 5,000-unit level: a rectangle's selection, one cell of a drag of a
// selection, its release (the move recorded as one step), and that step's undo and redo. The tool is
// driven directly at the cursor cell, since a 100 x 100 rectangle does not fit on the screen.
namespace {

struct GroupRun : GridRun {
    explicit GroupRun(size_t units) : GridRun(units) {}
    GroupSelectTool* group() const { return loop()->groupSelectTool.Get(); }
    LdEditCommandManager* history() const { return tool()->commander.Get(); }
    // A rectangle drawn from one cell to another.
    void Select(engine::Vector2Int from, engine::Vector2Int to) {
        WorldGrid::CurrentPos = from;
        group()->Enter();
        WorldGrid::CurrentPos = to;
        group()->Exit();
    }
    // `rows` rows of walls from the second (the first holds the players), each with its room and check
    // point, up to `walls` walls a row: (walls + 2) x rows units.
    void SelectRows(int rows, int walls) { Select({0, 70}, {(walls - 1) * 4, 70 + (rows - 1) * 30 + 6}); }
    // The selection lifted at one cell and dragged by `offset`.
    void Lift(engine::Vector2Int offset) {
        const engine::Vector2Int at{1, 71};
        WorldGrid::CurrentPos = at;
        group()->EnterMove(at);
        WorldGrid::CurrentPos = at + offset;
        group()->HoldMove();
    }
};

// 1,000 units: ten rows of 98 walls with their rooms and check points.
constexpr int kSelectedRows = 10;
constexpr int kWallsPerRow = 98;

} // namespace

void BM_GroupSelect(benchmark::State& state) {
    GroupRun run(size_t(state.range(0)));
    if (!run.Open() || !run.group()) {
        state.SkipWithError("the level did not open");
        return;
    }
    for (auto _ : state)
        run.Select({0, 40}, {99, 139});
    state.counters["selected"] = double(run.group()->selectionCount());
}

void BM_GroupMoveStep(benchmark::State& state) {
    GroupRun run(5000);
    if (!run.Open() || !run.group()) {
        state.SkipWithError("the level did not open");
        return;
    }
    engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::GroupSelect);
    run.StepFrames(1);
    run.SelectRows(kSelectedRows, kWallsPerRow);
    if (run.group()->selectionCount() != int(state.range(0))) {
        state.SkipWithError("the selection is not the size asked for");
        return;
    }
    // Past the double press of the rectangle's release, a press on the selection and a drag away.
    run.StepFrames(40);
    PointAt({1, 71});
    run.StepFrames(1);
    run.Button(true);
    PointAt({0, 71});
    run.StepFrames(1);
    if (run.loop()->operatingState != ToolType::GroupMove) {
        state.SkipWithError("the selection was not being dragged");
        return;
    }
    // A frame a cell: the loop's step, the group's objects and the frame that reads them.
    int step = 0;
    FrameAllocations counted;
    for (auto _ : state) {
        PointAt({step % 7, 71 + step % 3});
        ++step;
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

void BM_GroupMoveRelease(benchmark::State& state) {
    GroupRun run(5000);
    if (!run.Open() || !run.group()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.SelectRows(kSelectedRows, kWallsPerRow);
    if (run.group()->selectionCount() != int(state.range(0))) {
        state.SkipWithError("the selection is not the size asked for");
        return;
    }
    // A cell left and back again, so that the level does not drift; the rooms tile the rows, so a
    // step up or down would overlap the next room.
    bool left = true;
    const int before = run.history()->commandIndex();
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Lift({left ? -1 : 1, 0});
        left = !left;
        state.ResumeTiming();
        const int64_t start = zuri::testing::AllocationsAndSlabBlocks();
        run.group()->ExitMove();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - start;
    }
    state.counters["allocs_per_release"] = double(allocations) / double(state.iterations());
    if (run.history()->commandIndex() != before + int(state.iterations()))
        state.SkipWithError("a release was not recorded as one step");
}

void BM_UndoGroupMove(benchmark::State& state, bool redo) {
    GroupRun run(5000);
    if (!run.Open() || !run.group()) {
        state.SkipWithError("the level did not open");
        return;
    }
    run.SelectRows(kSelectedRows, kWallsPerRow);
    if (run.group()->selectionCount() != int(state.range(0))) {
        state.SkipWithError("the selection is not the size asked for");
        return;
    }
    run.Lift({-1, 0});
    run.group()->ExitMove();
    run.group()->ClearSelection();
    LdEditCommandManager* history = run.history();
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (redo)
            history->Undo();
        state.ResumeTiming();
        const int64_t start = zuri::testing::AllocationsAndSlabBlocks();
        const bool done = redo ? history->Redo() : history->Undo();
        allocations += zuri::testing::AllocationsAndSlabBlocks() - start;
        state.PauseTiming();
        if (!done) {
            state.SkipWithError("the step was not taken back or given again");
            break;
        }
        if (!redo)
            history->Redo();
        state.ResumeTiming();
    }
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}

BENCHMARK(BM_GroupSelect)->Arg(5000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupMoveStep)->Arg(1000)->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupMoveRelease)->Arg(1000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoGroupMove, undo, false)
    ->Name("BM_UndoGroupMove")
    ->Arg(1000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_UndoGroupMove, redo, true)
    ->Name("BM_RedoGroupMove")
    ->Arg(1000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// ---- The unit edit menu: a button linked to 16 gates standing in a free row of the big level.
namespace {

constexpr int32_t kMenuButton = 90001;

void AddLinkedButton(LevelData& level) {
    auto gates = std::make_shared<std::vector<int32_t>>();
    for (int i = 0; i < 16; ++i) {
        const int32_t uid = 90010 + i;
        level.AddUnit(
            Record(uid, UnitType::PosGate, GridRect({20 + 2 * i, kFreeRow}, {20 + 2 * i, kFreeRow + 3})));
        gates->push_back(uid);
    }
    UnitData button = Record(kMenuButton, UnitType::Button, GridRect(10, kFreeRow));
    button.refUIDs = gates;
    level.AddUnit(button);
}

struct MenuRun : GridRun {
    explicit MenuRun(size_t units) : GridRun(units, AddLinkedButton) {}
    Unit* button() const {
        Unit* unit = nullptr;
        return tool()->layerManager->TryGetUnit(kMenuButton, unit) ? unit : nullptr;
    }
    UnitEditMenu* menu() const { return engine::GameObject::FindObjectOfType<UnitEditMenu>(true); }
};

} // namespace

// Building the button's menu: delete, clone, its two toggles, 16 link nodes and the empty one.
void BM_OpenUnitMenu(benchmark::State& state) {
    MenuRun run(size_t(state.range(0)));
    if (!run.Open() || !run.button() || !run.menu()) {
        state.SkipWithError("the level or its button did not open");
        return;
    }
    UnitEditMenu* menu = run.menu();
    for (auto _ : state) {
        menu->ShowAtMousePos();
        menu->UpdateByUnit(run.button());
        state.PauseTiming();
        if (menu->layoutButtonList.size() != 21) {
            state.SkipWithError("the menu did not list every link");
            break;
        }
        menu->Exit(true);
        run.StepFrames(1);
        state.ResumeTiming();
    }
}

// One frame of an empty link node dragged across the level (the line to the cursor, the cursor's
// feedback over the gates), with its heap allocations.
void BM_LinkNodeDragStep(benchmark::State& state) {
    MenuRun run(size_t(state.range(0)));
    if (!run.Open() || !run.button() || !run.menu()) {
        state.SkipWithError("the level or its button did not open");
        return;
    }
    PointAt({12, kFreeRow + 8});
    run.StepFrames(1);
    engine::Dispatch(nullptr, LDEvent::EnterEditUnit, run.button());
    run.StepFrames(40);
    MenuRefNode* node = run.menu()->refNodes.empty() ? nullptr : run.menu()->refNodes.back().Get();
    if (!node) {
        state.SkipWithError("the menu has no link node");
        return;
    }
    engine::Vector2 corners[4];
    node->gameObject()->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    const engine::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    engine::Input::SetMousePosition(centre);
    run.StepFrames(1);
    run.Button(true);
    engine::Input::SetMousePosition(centre + engine::Vector2(60, 0));
    run.StepFrames(2);
    if (run.loop()->operatingState != ToolType::RefDrag) {
        state.SkipWithError("the link node was not dragged");
        return;
    }
    // Past the open's notices, and once along the row, so that the cursor's tweens have their slots.
    run.StepFrames(600);
    for (int x = 20; x <= 52; ++x) {
        PointAt({x, kFreeRow + 1 + (x % 3)});
        run.StepFrames(1);
    }
    int x = 20;
    FrameAllocations counted;
    for (auto _ : state) {
        PointAt({x, kFreeRow + 1 + (x % 3)});
        x = x >= 52 ? 20 : x + 1;
        counted.Step(*run.engine);
    }
    counted.Report(state);
}

BENCHMARK(BM_OpenUnitMenu)->Arg(5000)->Iterations(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinkNodeDragStep)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
