// Editing on the grid in the real "Level Design" scene, with the pointer and keys as a designer uses
// them: every edit is one step of the history whose undo gives back the level's saved form and whose
// redo gives the edit back, refused edits add no step and change nothing, undo waits while a gesture
// holds a unit, and leaving a gesture half-way puts every unit back on its grid.

#include "GridGestureTest.h"
#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/tools/SplineEditTool.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineMesh.h"
#include "game/gadgets/tubes/TubeUnit.h"
#include "support/EditorScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Ids the level's records are saved under, so UnitOf can find a unit after it has moved, been
// resized or been erased. The two characters take 1003 and 1004, which no test looks up.
constexpr int32_t kFloor = 1000;
constexpr int32_t kPillar = 1001;
constexpr int32_t kCrate = 1002;
constexpr int32_t kGate = 1005;
constexpr int32_t kGateChild = 1006;

// Fixture that opens the same small level for each test. The tests hard-code its cells, such as
// (16, 2) for the crate and (20, 4) for the pillar, so moving a record in SetUp means going
// through their coordinates as well.
class LdGridToolsTest : public editor_test::GridGestureTest {
protected:
    // Runs the base set-up first, then builds the records in memory and opens them as a level. The
    // history starts without steps, which the tests that count commands from zero rely on.
    void SetUp() override {
        GridGestureTest::SetUp();
        // A floor, a pillar standing on it, a crate and the two characters.
        LevelData level("Tools");
        // Both corners of a record are inclusive: {0, 0} to {30, 1} is 31 columns by 2 rows. Row 1
        // is the floor's top row and row 2 the first free one, where the crate and the pillar
        // stand.
        AddRecord(level, kFloor, UnitType::Wall, {{0, 0}, {30, 1}});
        AddRecord(level, kPillar, UnitType::Wall, {{20, 2}, {21, 6}});
        AddRecord(level, kCrate, UnitType::Crate, {{16, 2}, {16, 2}});
        AddRecord(level, 1003, UnitType::PlayerKitty, {{2, 2}, {2, 2}});
        AddRecord(level, 1004, UnitType::PlayerToast, {{4, 2}, {4, 2}});
        // A gate carrying a wall.
        AddRecord(level, kGate, UnitType::PosGate, {{24, 8}, {24, 11}});
        // The last argument is the uid of the parent, so the gate's record has to carry the same
        // id for the wall to become its child.
        AddRecord(level, kGateChild, UnitType::Wall, {{25, 8}, {25, 8}}, kGate);
        OpenLevel(level, "Tools");
    }

    // Draws a chain: a cell a frame, then frames enough for the tiles to catch up.
    void DrawChain(Vector2Int from, Vector2Int to) {
        // The press comes before the walk because the chain grows from the pressed cell, and the
        // release comes last because it settles whether the chain is kept. A tile spans two cells:
        // from x 4 to x 12 gives tiles starting at 4, 6, 8, 10 and 12.
        Move(from);
        Down();
        Walk(from, to);
        StepFrames(6);
        Up();
    }
    // Start cells of a chain's tiles in list order, so the result also shows which end is the
    // head. A null unit, a unit that is no chain and a chain without a list all give an empty
    // vector, which then fails the caller's comparison instead of crashing.
    std::vector<Vector2Int> Tiles(Unit* unit) const {
        std::vector<Vector2Int> starts;
        if (auto* spline = dynamic_cast<SplineBaseUnit*>(unit); spline && spline->coordinateList)
            for (const GridRect& tile : *spline->coordinateList)
                starts.push_back(tile.start);
        return starts;
    }
    // Counts the editor trace lines that equal the text exactly. The trace is not cleared between
    // cases, so callers compare the count before and after an action.
    int Refusals(const std::string& line) const {
        int count = 0;
        for (const std::string& text : TraceOf("editor"))
            count += text == "editor " + line ? 1 : 0;
        return count;
    }
};

// Runs a table of gestures against one level. Since each is undone at the end, the next starts
// from the same content, but the chosen tool carries over: the crate move, for instance, runs
// under the wall tool left by the palette case. Reordering the table can change what a gesture
// does.
TEST_F(LdGridToolsTest, EveryEditIsOneStepThatUndoAndRedoTakeBackAndGiveAgain) {
    struct Gesture {
        const char* name;
        // A failed ASSERT inside these lambdas returns from the lambda only, so the loop below
        // still goes on to its own checks and the later gestures.
        std::function<void()> run;
        // Checked after the gesture, before its undo.
        std::function<void()> check;
    };
    const Gesture gestures[] = {
        {"paint a wall",
         [&] {
             Choose(UnitType::Wall);
             Drag({5, 8}, {8, 10});
         },
         [&] {
             Unit* wall = UnitAt({5, 8});
             ASSERT_NE(wall, nullptr);
             // Both corners count: x 5 to 8 is four columns and y 8 to 10 is three rows.
             EXPECT_EQ(wall->gridRect().size(), Vector2Int(4, 3));
         }},
        {"paint from the other corner covers the same cells",
         [&] {
             Choose(UnitType::Wall);
             Drag({13, 13}, {10, 16});
         },
         [&] {
             Unit* wall = UnitAt({10, 13});
             ASSERT_NE(wall, nullptr);
             GridRect rect = wall->gridRect();
             // The drag ran right to left, so the corners may be stored in drag order. Calibrate
             // puts the smaller x and y in start, turning a drag from (13, 13) to (10, 16) into
             // (10, 13) to (13, 16), and works on a local copy, leaving the unit alone.
             rect.Calibrate();
             EXPECT_EQ(rect.start, Vector2Int(10, 13));
             EXPECT_EQ(rect.end, Vector2Int(13, 16));
         }},
        {"place a crate",
         [&] {
             Choose(UnitType::Crate);
             Click({12, 4});
         },
         [&] {
             EXPECT_NE(UnitAt({12, 4}), nullptr);
         }},
        {"drag a crate out of the palette",
         [&] {
             // Choosing the wall first makes UnitPaint the active tool, so that the check after
             // the drop can tell that the palette drag gave that tool back.
             Choose(UnitType::Wall);
             engine::Dispatch(nullptr, LDEvent::DragUnitType, UnitType::Crate);
             Move({11, 6});
             Move({12, 6});
             engine::Dispatch(nullptr, LDEvent::DropUnitType, UnitType::Crate);
             StepFrames(1);
             EXPECT_EQ(loop->activedTool, ToolType::UnitPaint) << "back to the tool before the drag";
         },
         [&] {
             Unit* crate = UnitAt({12, 6});
             ASSERT_NE(crate, nullptr);
             EXPECT_EQ(crate->type, UnitType::Crate);
         }},
        {"move the crate with a drag",
         [&] {
             Drag({16, 2}, {16, 5});
         },
         [&] {
             EXPECT_EQ(UnitOf(kCrate)->gridRect().start, Vector2Int(16, 5));
             // The old cell must be free as well; a move that only registered the new cell would
             // leave the crate on the grid twice.
             EXPECT_EQ(UnitAt({16, 2}), nullptr);
         }},
        {"clone the selected crate with C and drop it",
         [&] {
             Choose(UnitType::Crate);
             // A press on an existing unit takes that unit, so this click selects the crate
             // although the crate type is chosen for placing. C needs that selection to know what
             // to copy.
             Click({16, 2});
             ASSERT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
             Press({"C"});
             ASSERT_EQ(loop->operatingState, ToolType::UnitClone);
             // Brings the clone to the target cell before the click there drops it.
             Move({9, 5});
             Click({9, 5});
         },
         [&] {
             Unit* clone = UnitAt({9, 5});
             ASSERT_NE(clone, nullptr);
             EXPECT_EQ(clone->type, UnitType::Crate);
             // The copy has to get an id of its own, or UnitOf and the parent links could no
             // longer tell the two crates apart.
             EXPECT_NE(clone->uid(), kCrate);
             EXPECT_EQ(UnitOf(kCrate)->gridRect().start, Vector2Int(16, 2));
         }},
        {"erase the crate by a release over it",
         [&] {
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitDelete);
             StepFrames(1);
             Click({16, 2});
             // The eraser stays in its own state until another tool is chosen and holds the idle
             // keys back, so without this switch the loop's check for an idle state would fail and
             // its Ctrl+Z would not act.
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitPaint);
             StepFrames(1);
         },
         [&] { EXPECT_EQ(UnitOf(kCrate), nullptr); }},
        {"resize the pillar by its right edge",
         [&] {
             Click({20, 4});
             ASSERT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
             StepSeconds(0.6);
             // The pillar's right edge lies at world x 22, so 21.9 is just inside it, and y 4.5 is
             // mid-height, away from the corners that would resize both ways.
             PointWorld({21.9f, 4.5f, 0});
             Down();
             // Three steps of one cell take the pointer from 21.9 to 24.9 and the edge from 22 to
             // 25, so the last column goes from 21 to 24 while the left side stays at 20.
             for (float x : {22.9f, 23.9f, 24.9f})
                 PointWorld({x, 4.5f, 0});
             Up();
             // Releasing a resize returns to the selection, not to the idle state. Escape then
             // drops the selection, since the loop expects ToolType::None.
             EXPECT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
             Press({"Escape"});
         },
         [&] {
             GridRect rect = UnitOf(kPillar)->gridRect();
             rect.Calibrate();
             EXPECT_EQ(rect.start, Vector2Int(20, 2));
             EXPECT_EQ(rect.end, Vector2Int(24, 6));
         }},
        {"resize the pillar mirrored with Alt",
         [&] {
             Click({20, 4});
             // Past the double press, which would open the unit's edit menu.
             StepSeconds(0.6);
             PointWorld({21.9f, 4.5f, 0});
             // Key scripts are keyed by frame number; the next frame is used so that the line is
             // still ahead when it is read. Alt stays down over the press, the drag and the
             // release, and is let go only after Up.
             ASSERT_TRUE(Keys(fmt::format("{} key down Left Alt", Time::frameCount() + 1)));
             Down();
             PointWorld({22.9f, 4.5f, 0});
             Up();
             ASSERT_TRUE(Keys(fmt::format("{} key up Left Alt", Time::frameCount() + 1)));
             StepFrames(1);
             Press({"Escape"});
         },
         [&] {
             GridRect rect = UnitOf(kPillar)->gridRect();
             rect.Calibrate();
             // The right edge moved one cell outwards and the left edge mirrored it: columns 20 to
             // 21 became 19 to 22, with the rows unchanged.
             EXPECT_EQ(rect.start, Vector2Int(19, 2));
             EXPECT_EQ(rect.end, Vector2Int(22, 6));
         }},
        {"draw a tube of five tiles",
         [&] {
             Choose(UnitType::TubeBody);
             DrawChain({4, 10}, {12, 10});
         },
         [&] {
             Unit* tube = UnitAt({6, 10});
             ASSERT_NE(tube, nullptr);
             EXPECT_EQ(Tiles(tube), (std::vector<Vector2Int>{{4, 10}, {6, 10}, {8, 10}, {10, 10}, {12, 10}}));
         }},
        {"delete the selected pillar with the Delete key",
         [&] {
             Click({20, 4});
             ASSERT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
             Press({"Delete"});
         },
         [&] {
             EXPECT_EQ(UnitOf(kPillar), nullptr);
             // Deleting also drops the selection, so this gesture needs no Escape before the undo.
             EXPECT_EQ(loop->operatingState, ToolType::None);
         }},
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // Content stands for the level's saved form as one number, so a difference in any saved
        // field shows, not just in the cells the gesture's own check looks at.
        const uint64_t before = Content();
        const int steps = history()->commandIndex();
        const int announced = EventCount("LDEvent.AddUndoCommand");
        gesture.run();
        // The index is that of the last applied step, so one edit moves it by exactly one. A
        // gesture that recorded its parts separately would pass the checks on the level but fail
        // here.
        EXPECT_EQ(history()->commandIndex(), steps + 1);
        EXPECT_EQ(EventCount("LDEvent.AddUndoCommand"), announced + 1);
        gesture.check();
        const uint64_t after = Content();
        // Guards the comparisons below: if the gesture had changed nothing, undo would appear to
        // work without doing anything.
        EXPECT_NE(after, before);
        EXPECT_EQ(loop->operatingState, ToolType::None);
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
        Press({"Left Ctrl", "Y"});
        EXPECT_EQ(Content(), after);
        // The second undo shows that a redone step can be taken back again, and returns the level
        // to the state the next gesture starts from.
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
        // The undone step goes with the next one recorded.
    }
}

// Each case tries an edit that must be turned down. They share one level, which works only because
// a refused edit leaves the content as it was; one that slipped through would also disturb the
// cases after it.
TEST_F(LdGridToolsTest, RefusedEditsAddNoStepAndChangeNothing) {
    struct Refused {
        const char* name;
        std::function<void()> run;
    };
    const Refused cases[] = {
        {"a chain of two tiles is too short",
         [&] {
             Choose(UnitType::TubeBody);
             DrawChain({4, 10}, {6, 10});
         }},
        {"paint over the floor",
         [&] {
             Choose(UnitType::Wall);
             // The rectangle reaches down to row 1, the floor's top row, so its last cell overlaps
             // an existing wall.
             Drag({8, 4}, {8, 1});
         }},
        {"place a crate on the pillar",
         [&] {
             Choose(UnitType::Crate);
             // A press on a unit takes the unit: the crate's preview is dropped by the palette instead.
             engine::Dispatch(nullptr, LDEvent::DragUnitType, UnitType::Crate);
             // Cell (21, 3) lies inside the pillar, which covers columns 20 to 21 and rows 2 to 6.
             Move({21, 3});
             engine::Dispatch(nullptr, LDEvent::DropUnitType, UnitType::Crate);
             StepFrames(1);
         }},
        {"move the crate onto the pillar slides it back",
         [&] {
             Drag({16, 2}, {20, 2});
             // The slide back takes time; the wait lets it end before the crate's cell and the
             // content are read.
             StepSeconds(0.5);
         }},
        {"a clone dropped on the pillar goes",
         [&] {
             Click({16, 2});
             Press({"C"});
             Move({21, 4});
             // The drop cell is taken by the pillar, so the clone cannot be registered there and
             // must vanish, leaving the original where it was.
             Click({21, 4});
         }},
        {"erase a character",
         [&] {
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitDelete);
             StepFrames(1);
             // The cell of the first character, which the eraser has to leave standing.
             Click({2, 2});
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitPaint);
             StepFrames(1);
         }},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = Content();
        const int steps = history()->commandIndex();
        c.run();
        EXPECT_EQ(history()->commandIndex(), steps);
        EXPECT_EQ(Content(), before);
        // Checked after each case because two of them take hold of this crate, one to move it and
        // one to copy it.
        EXPECT_EQ(UnitOf(kCrate)->gridRect().start, Vector2Int(16, 2));
        EXPECT_EQ(loop->operatingState == ToolType::None || loop->operatingState == ToolType::UnitDelete,
                  true)
            << int(loop->operatingState);
    }
}

// Extends a finished chain from each of its ends in turn and expects the same unit to grow, as one
// step, with undo restoring both the tiles and their order.
TEST_F(LdGridToolsTest, AHeadMoveFromEitherEndIsOneStepThatGivesBackTheTilesAndTheEnds) {
    Choose(UnitType::TubeBody);
    DrawChain({4, 10}, {10, 10});
    Unit* tube = UnitAt({6, 10});
    ASSERT_NE(tube, nullptr);
    // Later lookups go through the id, so the checks do not depend on the pointer staying the same
    // over undo and redo.
    const int32_t uid = tube->uid();
    ASSERT_EQ(Tiles(tube), (std::vector<Vector2Int>{{4, 10}, {6, 10}, {8, 10}, {10, 10}}));
    struct Case {
        const char* name;
        Vector2Int from, to;
        // The order of the tiles matters. Pulling the end head appends to the list, while pulling
        // the start head turns the list round first, so (10, 10) leads and the new tiles (4, 12)
        // and (4, 14) come last.
        std::vector<Vector2Int> tiles;
    } cases[] = {
        {"from the end head", {10, 10}, {10, 14}, {{4, 10}, {6, 10}, {8, 10}, {10, 10}, {10, 12}, {10, 14}}},
        {"from the start head", {4, 10}, {4, 14}, {{10, 10}, {8, 10}, {6, 10}, {4, 10}, {4, 12}, {4, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = Content();
        const int steps = history()->commandIndex();
        DrawChain(c.from, c.to);
        EXPECT_EQ(history()->commandIndex(), steps + 1);
        EXPECT_EQ(Tiles(UnitOf(uid)), c.tiles);
        const uint64_t after = Content();
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
        // Comparing the list as well as the content shows that the live chain is back in its first
        // order, with the start head at (4, 10) again.
        EXPECT_EQ(Tiles(UnitOf(uid)), (std::vector<Vector2Int>{{4, 10}, {6, 10}, {8, 10}, {10, 10}}));
        Press({"Left Ctrl", "Y"});
        EXPECT_EQ(Content(), after);
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
    }
}

// Holds one gesture after another, asks for an undo in the middle of each and expects a traced
// refusal, then asks again after the gesture has ended.
TEST_F(LdGridToolsTest, UndoWaitsWhileAGestureHoldsAUnitAndWorksAfterTheRelease) {
    Choose(UnitType::Wall);
    Drag({5, 8}, {6, 9});
    // There must be a step to undo, or a refusal during the hold could not be told from an empty
    // history.
    ASSERT_EQ(history()->commandCount(), 1);
    struct Held {
        const char* name;
        ToolType state;
        // start leaves the gesture held in the state named above; end finishes it, by a release or
        // by Escape, so that the next case begins idle.
        std::function<void()> start;
        std::function<void()> end;
    };
    const Held cases[] = {
        {"a move", ToolType::UnitMove,
         [&] {
             Move({16, 2});
             Down();
             Move({16, 3});
             Move({16, 4});
         },
         [&] { Up(); }},
        {"a paint", ToolType::UnitPaint,
         [&] {
             Move({10, 12});
             Down();
             Move({11, 12});
         },
         [&] { Up(); }},
        {"a clone", ToolType::UnitClone,
         [&] {
             Click({20, 4});
             Press({"C"});
             Move({12, 12});
         },
         [&] { Press({"Escape"}); }},
        {"a resize", ToolType::UnitResize,
         [&] {
             Click({20, 4});
             // Past the double press, which would open the unit's edit menu.
             StepSeconds(0.6);
             PointWorld({21.9f, 4.5f, 0});
             Down();
             PointWorld({22.9f, 4.5f, 0});
         },
         [&] {
             Up();
             Press({"Escape"});
         }},
        {"a chain being drawn", ToolType::SplineEdit,
         [&] {
             Choose(UnitType::TubeBody);
             Move({4, 12});
             Down();
             // The pointer enters one cell per move, as in a slow stroke. From x 4 to x 10 there
             // is room for four tiles.
             for (int x = 5; x <= 10; ++x)
                 Move({x, 12});
         },
         [&] {
             // Growth may lag behind the pointer by a tile a frame, so these frames let the chain
             // reach its length before the release decides whether it is kept.
             StepFrames(4);
             Up();
             Choose(UnitType::Wall);
         }},
        {"the eraser held", ToolType::UnitDelete,
         [&] {
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitDelete);
             StepFrames(1);
             // An empty cell, so that the release erases nothing and the case adds no step.
             Move({12, 14});
             Down();
         },
         [&] {
             Up();
             engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitPaint);
             StepFrames(1);
         }},
    };
    for (const Held& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        ASSERT_EQ(loop->operatingState, c.state);
        const int index = history()->commandIndex();
        // Taken per case because refusals from the earlier cases are still in the trace.
        const int refused = Refusals("refused undo");
        // The event the side bar's button sends and the keys: neither acts.
        engine::Dispatch(nullptr, LDEvent::UndoCommand);
        EXPECT_EQ(history()->commandIndex(), index);
        EXPECT_EQ(Refusals("refused undo"), refused + 1);
        c.end();
        // Read after the end because some cases record a step (the move, the paint) and others do
        // not (the clone that is escaped, the eraser). With all steps applied the index is the
        // count minus one, so an undo leaves count minus two: after the move there are 2 steps and
        // the index goes from 1 to 0.
        const int steps = history()->commandCount();
        engine::Dispatch(nullptr, LDEvent::UndoCommand);
        EXPECT_EQ(history()->commandIndex(), steps - 2) << "after the release the same undo works";
        // Redoing puts the history back to fully applied, which the next case's arithmetic needs.
        engine::Dispatch(nullptr, LDEvent::RedoCommand);
        EXPECT_EQ(history()->commandIndex(), steps - 1);
    }
}

// Breaks off a move by clean-up, a move by loss of focus and a paint by clean-up, each with the
// button still down, and expects the level to look as if none had begun.
TEST_F(LdGridToolsTest, LeavingAGestureHalfWayPutsEveryUnitBackOnItsGrid) {
    const uint64_t before = Content();
    // A move held over empty cells, then the session's clean-up before a save or play-test.
    Move({16, 2});
    Down();
    Move({16, 3});
    Move({12, 8});
    ASSERT_EQ(loop->operatingState, ToolType::UnitMove);
    // Called while the button is down, so the loop has to end the move itself without waiting for
    // a release.
    loop->ClearUp();
    StepSeconds(0.5);
    // Compares the unit registered on the cell with the crate itself: being drawn at the old place
    // is not enough, the grid must hold it there again.
    EXPECT_EQ(UnitAt({16, 2}), UnitOf(kCrate));
    EXPECT_EQ(Content(), before);
    // The late release belongs to a gesture that is already over. The frames let the loop see it,
    // and the content check further down would show it if it still dropped the crate.
    SetMouseButton(0, false);
    StepFrames(2);

    // Focus lost mid-drag: the release may never come, so the move ends as its cancel does.
    Move({16, 2});
    Down();
    Move({16, 3});
    Move({12, 8});
    ASSERT_EQ(loop->operatingState, ToolType::UnitMove);
    ASSERT_TRUE(Keys(fmt::format("{} focus lost", Time::frameCount() + 1)));
    StepFrames(1);
    StepSeconds(0.5);
    // Unlike the clean-up above, this path runs through the loop's own frames, so the state is
    // checked for having gone back to idle.
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(UnitAt({16, 2}), UnitOf(kCrate));
    SetMouseButton(0, false);
    StepFrames(2);
    EXPECT_EQ(Content(), before);

    // A painted rectangle half dragged goes without a trace.
    Choose(UnitType::Wall);
    Move({8, 8});
    Down();
    Move({9, 9});
    ASSERT_EQ(loop->operatingState, ToolType::UnitPaint);
    loop->ClearUp();
    SetMouseButton(0, false);
    StepFrames(2);
    EXPECT_EQ(Content(), before);
    // The count, not the index, is checked: a step recorded and then undone during any of the
    // three cancels would still show up in it.
    EXPECT_EQ(history()->commandCount(), 0);
}

TEST_F(LdGridToolsTest, TheCursorFollowsThePointerAndShowsWhatAPressWouldDo) {
    Choose(UnitType::Wall);
    Move({8, 8});
    // The text gives the lower-left cell, the size in cells and the look of the cursor.
    EXPECT_EQ(LdCursor::instance->TraceText(), "(8,8) 1x1 normal");
    Move({16, 2});
    EXPECT_EQ(LdCursor::instance->TraceText(), "(16,2) 1x1 valid") << "a unit under the pointer";
    Move({8, 4});
    Down();
    Move({8, 2});
    Move({8, 1});
    // The stroke runs downwards from (8, 4) to (8, 1), so the cursor covers four rows and is
    // reported from its lowest cell, not from where the press was.
    EXPECT_EQ(LdCursor::instance->TraceText(), "(8,1) 1x4 invalid") << "a paint over the floor";
    Up();
}

} // namespace

namespace {

// Draws a stroke over five walls. The pressed one is erased only when the release comes over it,
// while the others go as soon as the pointer enters them, each as its own undo step.
TEST_F(LdGridToolsTest, AnEraserStrokeErasesEachCellEnteredAsItsOwnStepAndTheFirstOnlyOnARelease) {
    Choose(UnitType::Wall);
    for (int x = 5; x <= 9; ++x)
        Click({x, 12});
    // The index counts from zero, so five placed walls leave it at 4.
    ASSERT_EQ(history()->commandIndex(), 4);
    // Remembers how long the notice trace is, so that only lines added by the stroke are counted.
    const size_t notices = TraceOf("notice").size();
    engine::Dispatch(nullptr, LDEvent::SwitchTool, ToolType::UnitDelete);
    StepFrames(1);
    Drag({5, 12}, {9, 12});
    // Cells 6 to 9 were entered, four erasures that take the index from 4 to 8; the pressed cell 5
    // is not among them.
    EXPECT_EQ(history()->commandIndex(), 8) << "one step for each of the four walls entered";
    std::vector<std::string> deleted;
    const std::vector<std::string> lines = TraceOf("notice");
    for (size_t i = notices; i < lines.size(); ++i)
        if (lines[i] == "notice \"Delete Wall\"")
            deleted.push_back(lines[i]);
    EXPECT_EQ(deleted.size(), 4u);
    EXPECT_NE(UnitAt({5, 12}), nullptr) << "the pressed wall stays: the release was elsewhere";
    for (int x = 6; x <= 9; ++x)
        EXPECT_EQ(UnitAt({x, 12}), nullptr) << x;
    // A release over it takes the first one too.
    Click({5, 12});
    EXPECT_EQ(UnitAt({5, 12}), nullptr);
    // This ninth step is the click's own, with press and release over the same cell.
    EXPECT_EQ(history()->commandIndex(), 9);
    // Until another tool is chosen the eraser holds the idle keys back.
    const int saves = EventCount("LDEvent.SaveLevel");
    // The eraser is still the active tool here, so the save shortcut must raise no event.
    Press({"Left Ctrl", "S"});
    EXPECT_EQ(EventCount("LDEvent.SaveLevel"), saves);
}

// Asks the loop directly which edge a world point would grab. Points up to 0.3 outside an edge
// count, such as x 19.7 for the left edge at 20, while 22.5, half a cell beyond the right edge at
// 22, gives none. A corner needs the point near two edges at once.
TEST_F(LdGridToolsTest, TheEdgeUnderThePointerOfTheSelectedUnitDecidesTheResize) {
    // The pillar covers cells 20..21 by 2..6: world x 20..22, y 2..7.
    loop->selectUnit = UnitOf(kPillar);
    // The selection is set by hand, so its grid position has to be cached by hand before the edges
    // can be asked for.
    loop->CacheSelectUnitGridPos();
    struct Case {
        Vector3 point;
        GridRectEdge edge;
    } cases[] = {
        {{22.0f, 4.5f, 0}, GridRectEdge::RIGHT},
        {{19.7f, 4.5f, 0}, GridRectEdge::LEFT},
        {{21.0f, 7.1f, 0}, GridRectEdge::TOP},
        {{21.0f, 1.8f, 0}, GridRectEdge::BOTTOM},
        {{22.2f, 7.2f, 0}, GridRectEdge::TOP_RIGHT},
        {{19.8f, 7.0f, 0}, GridRectEdge::TOP_LEFT},
        {{19.8f, 1.9f, 0}, GridRectEdge::BOTTOM_LEFT},
        {{22.3f, 2.3f, 0}, GridRectEdge::BOTTOM_RIGHT},
        {{21.0f, 4.5f, 0}, GridRectEdge::NONE},
        {{22.5f, 4.5f, 0}, GridRectEdge::NONE},
        // Above the unit beside a side edge: no edge.
        {{22.0f, 8.0f, 0}, GridRectEdge::NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loop->GetHoverGridRectEdge(c.point), c.edge) << c.point.x << "," << c.point.y;
    // A crate is not resizable: its edges move it.
    loop->selectUnit = UnitOf(kCrate);
    loop->CacheSelectUnitGridPos();
    // The point lies exactly on the right edge of the crate's cell, where a resizable unit would
    // answer RIGHT.
    EXPECT_EQ(loop->GetHoverGridRectEdge({17.0f, 2.5f, 0}), GridRectEdge::NONE);
    loop->selectUnit = nullptr;
}

TEST_F(LdGridToolsTest, ACloneCentresOnTheCursorAndEscapeLeavesNoUnitAndNoStep) {
    // A 3 x 2 wall: the clone sits with the cursor on its cell (1, 1).
    Choose(UnitType::Wall);
    // Columns 5 to 7 and rows 8 to 9, hence 3 x 2 with both corners counted.
    Drag({5, 8}, {7, 9});
    Click({6, 8});
    ASSERT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
    const int steps = history()->commandIndex();
    // Sends the event with the unit itself, a way into cloning that does not pass through the C
    // key.
    engine::Dispatch(nullptr, LDEvent::CloneUnit, loop->selectUnit.Get());
    EXPECT_EQ(loop->operatingState, ToolType::UnitClone);
    Move({12, 14});
    Unit* clone = loop->selectUnit.Get();
    ASSERT_NE(clone, nullptr);
    GridRect rect = clone->gridRect();
    rect.Calibrate();
    // The offset is half the size rounded down: 3 / 2 and 2 / 2 are both 1. With the cursor on
    // (12, 14) the clone therefore starts at (11, 13).
    EXPECT_EQ(WorldGrid::CurrentPos - rect.start, Vector2Int(1, 1));
    // Escape leaves no unit and no step.
    Press({"Escape"});
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(UnitAt({12, 14}), nullptr);
    EXPECT_EQ(history()->commandIndex(), steps);
}

TEST_F(LdGridToolsTest, ThePickerSelectsTheUnitAndItsTypeSwitchesTheToolBeforeTheSelectionGoesOn) {
    // Starting from the wall leaves UnitPaint active, so the switch to UnitPlace after the pick
    // can be seen.
    Choose(UnitType::Wall);
    // Shift stays down through the click; the picker is active only while it is held, so the key
    // goes up at the very end.
    ASSERT_TRUE(Keys(fmt::format("{} key down Left Shift", Time::frameCount() + 1)));
    StepFrames(1);
    ASSERT_EQ(loop->operatingState, ToolType::UnitPick);
    Click({16, 2});
    // The pick asked for the crate's type, whose handler switched to the place tool, and the
    // selection went on after it on the same unit.
    EXPECT_EQ(loop->activedTool, ToolType::UnitPlace);
    EXPECT_EQ(loop->selectUnitType, UnitType::Crate);
    EXPECT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
    EXPECT_EQ(loop->selectUnit.Get(), UnitOf(kCrate));
    ASSERT_TRUE(Keys(fmt::format("{} key up Left Shift", Time::frameCount() + 1)));
    StepFrames(2);
    // Letting go of Shift ends the picking but must not take the new selection with it.
    EXPECT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
}

// A unit three cells wide is held by its middle cell, and a turn has to work out that offset anew
// for the turned shape.
TEST_F(LdGridToolsTest, APlacedUnitCentresOnTheCursorAndAQuickTurnCentresItAgain) {
    Choose(UnitType::WallPasser);
    Move({10, 10});
    Move({10, 11});
    // The pointer is on x 10 and the unit is 3 wide, so its start lies one cell to the left, at 9.
    EXPECT_EQ(LdCursor::instance->TraceText(), "(9,11) 3x1 normal") << "three wide: one cell either side";
    Press({"Q"});
    Move({10, 10});
    // After the turn the offset moves from x to y: with the pointer on (10, 10) the unit covers
    // rows 9 to 11 of column 10.
    EXPECT_EQ(LdCursor::instance->TraceText(), "(10,9) 1x3 normal") << "turned, centred again";
    Click({10, 10});
    // Looks at each covered cell, since a unit registered with its old, flat shape would still be
    // found at the middle one.
    for (const Vector2Int cell : {Vector2Int(10, 9), Vector2Int(10, 10), Vector2Int(10, 11)})
        EXPECT_NE(UnitAt(cell), nullptr) << cell.y;
}

// While a gesture is held, the floor and the pillar are lit as obstacles even though the pointer
// does not touch them. The release must put out the shapes and empty the loop's list of them.
TEST_F(LdGridToolsTest, TheObstaclesAGestureLightsGoDarkOnItsRelease) {
    struct Case {
        const char* name;
        UnitType tool;
        Vector2Int from;
        Vector2Int to;
    };
    const Case cases[] = {
        {"a crate placed", UnitType::Crate, {10, 5}, {10, 5}},
        {"a wall painted", UnitType::Wall, {10, 5}, {12, 7}},
        {"the crate moved", UnitType::Crate, {16, 2}, {16, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(c.tool);
        StepSeconds(0.35);
        Move(c.from);
        Down();
        Walk(c.from, c.to);
        EXPECT_TRUE(ShapeRect::IsShown(kFloor));
        EXPECT_TRUE(ShapeRect::IsShown(kPillar));
        Up();
        EXPECT_FALSE(ShapeRect::IsShown(kFloor));
        EXPECT_FALSE(ShapeRect::IsShown(kPillar));
        // A leftover entry here would outlive its gesture even with the shapes already dark.
        EXPECT_TRUE(loop->collisionLit_.empty());
    }
}

TEST_F(LdGridToolsTest, TEditsTheSelectedUnitsFirstTextAsOneStep) {
    Choose(UnitType::Dialog);
    Click({12, 6});
    ASSERT_NE(UnitAt({12, 6}), nullptr);
    // Keeps the click that placed the unit and the one that selects it from being taken as a
    // double press.
    StepSeconds(0.6);
    Click({12, 6});
    ASSERT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
    const int steps = history()->commandIndex();
    const uint64_t before = Content();
    const int asked = EventCount("LDEvent.ManualShowUnitPropertyInputDialog");
    Press({"T"});
    EXPECT_EQ(EventCount("LDEvent.ManualShowUnitPropertyInputDialog"), asked + 1);
    // The text is typed in the next frame, Return goes down two frames later and up one frame
    // after that, so the input has the text before it is confirmed. Eight frames are then stepped,
    // more than the four the script needs.
    const int64_t at = Time::frameCount() + 1;
    ASSERT_TRUE(
        Keys(fmt::format("{} type \"hello\"\n{} key down Return\n{} key up Return", at, at + 2, at + 3)));
    StepFrames(8);
    EXPECT_EQ(history()->commandIndex(), steps + 1);
    const uint64_t after = Content();
    EXPECT_NE(after, before);
    Unit* dialog = UnitAt({12, 6});
    ASSERT_NE(dialog, nullptr);
    // The property's key is taken from the unit's first input button, the one T opens, so the test
    // does not repeat the name.
    const std::string key = dialog->menuData->inputButtonData.front().key;
    EXPECT_EQ(dialog->GetProperty(key), "hello");
    engine::Dispatch(nullptr, LDEvent::UndoCommand);
    StepFrames(1);
    EXPECT_EQ(history()->commandIndex(), steps);
    EXPECT_EQ(dialog->GetProperty(key), "");
    EXPECT_EQ(Content(), before) << "the entry the typing added goes too";
    engine::Dispatch(nullptr, LDEvent::RedoCommand);
    StepFrames(1);
    EXPECT_EQ(Content(), after);
}

TEST_F(LdGridToolsTest, AMovedParentTakesItsChildInOneStepAndACloneOfTheChildHasNoParent) {
    ASSERT_EQ(UnitOf(kGateChild)->parentUnit.Get(), UnitOf(kGate));
    const uint64_t before = Content();
    const int steps = history()->commandIndex();
    // The gate is held by its second cell, not its start. The move carries the offset: four rows
    // up take the gate from row 8 to 12 and the child from (25, 8) to (25, 12).
    Drag({24, 9}, {24, 13});
    // One step for both units; if the child's move were recorded on its own, a single undo would
    // leave the pair torn apart.
    EXPECT_EQ(history()->commandIndex(), steps + 1);
    EXPECT_EQ(UnitOf(kGate)->gridRect().start, Vector2Int(24, 12));
    EXPECT_EQ(UnitOf(kGateChild)->gridRect().start, Vector2Int(25, 12));
    EXPECT_EQ(UnitAt({25, 12}), UnitOf(kGateChild)) << "the child is on its grid at its new cell";
    const uint64_t after = Content();
    Press({"Left Ctrl", "Z"});
    EXPECT_EQ(Content(), before);
    EXPECT_EQ(UnitAt({25, 8}), UnitOf(kGateChild));
    Press({"Left Ctrl", "Y"});
    EXPECT_EQ(Content(), after);

    // The child's clone belongs to no unit: its object goes under the walls' root, not the gate.
    StepSeconds(0.6);
    Click({25, 12});
    ASSERT_EQ(loop->selectUnit.Get(), UnitOf(kGateChild));
    Press({"C"});
    Move({14, 14});
    Click({14, 14});
    Unit* clone = UnitAt({14, 14});
    ASSERT_NE(clone, nullptr);
    // A parent id of 0 means no parent. The copied data must not keep the gate's id, or the clone
    // would travel with the gate.
    EXPECT_EQ(clone->unitData.parentUid, 0);
    EXPECT_EQ(clone->transform()->parent(), session()->layerManager->GetLayerRoot(UnitType::Wall));
    // Moving the gate again leaves the clone where it was dropped.
    StepSeconds(0.6);
    // The gate now covers rows 12 to 15, so (24, 13) is again its second cell.
    Drag({24, 13}, {24, 15});
    EXPECT_EQ(clone->gridRect().start, Vector2Int(14, 14));
}

// Reads the tool's live tile list during the hold to follow the chain's growth, its shrinking and
// its choice of direction frame by frame.
TEST_F(LdGridToolsTest, AChainStepsOneTileAFrameGoesVerticalOnAnExactDiagonalAndKeepsTwoTilesGoingBack) {
    Choose(UnitType::TubeBody);
    Move({4, 14});
    Down();
    SplineEditTool* chain = loop->splineEditTool.Get();
    ASSERT_NE(chain, nullptr);
    // A jump of six cells is caught up one tile a frame.
    Move({10, 14});
    // The move's own frame already adds the second tile; the remaining distance is made up in the
    // frames stepped below.
    EXPECT_EQ(chain->coordinateList.size(), 2u);
    StepFrames(1);
    EXPECT_EQ(chain->coordinateList.size(), 3u);
    StepFrames(3);
    // From x 4 to x 10 needs tiles at 4, 6, 8 and 10. One of the three frames was enough, so the
    // others show that the chain does not run past the pointer.
    ASSERT_EQ(chain->coordinateList.size(), 4u);
    // Back over the start: tiles go from the end, never below two.
    Move({4, 14});
    StepFrames(6);
    // Six frames would be enough to remove more than the two surplus tiles, so the chain is seen
    // to stop at two.
    EXPECT_EQ(chain->coordinateList.size(), 2u);
    const int steps = history()->commandIndex();
    Up();
    EXPECT_EQ(history()->commandIndex(), steps) << "two tiles are too short to keep";
    EXPECT_EQ(UnitAt({4, 14}), nullptr);
    EXPECT_EQ(TraceOf("notice").back(), "notice \"Spline too short\"");

    // From the first tile an exact diagonal goes up.
    Move({4, 20});
    Down();
    Move({6, 22});
    ASSERT_EQ(chain->coordinateList.size(), 2u);
    // The pointer is two cells right and two up. With equal distances the vertical wins, so the
    // next tile starts at (4, 22) and not at (6, 20).
    EXPECT_EQ(chain->coordinateList.back().start, Vector2Int(4, 22));
    Up();
}

// While a chain is held its mesh is asked for again in each frame a tile comes or goes, and built
// only when read: read during the hold and after the release, it is the mesh one rebuild of the
// chain's path gives.
TEST_F(LdGridToolsTest, AChainsMeshReadDuringOrAfterTheHoldIsTheMeshOfItsPath) {
    Choose(UnitType::TubeBody);
    Move({4, 14});
    Down();
    SplineEditTool* chain = loop->splineEditTool.Get();
    ASSERT_NE(chain, nullptr);
    Move({24, 14});
    auto* tube = dynamic_cast<TubeUnit*>(chain->selectUnit.Get());
    ASSERT_NE(tube, nullptr);
    // These references are held past the release so that the finished tube and its mesh can be
    // read afterwards.
    const Ref<TubeUnit> kept(tube);
    const Ref<SplineMesh> mesh = tube->splineMesh;
    ASSERT_TRUE(mesh);
    // Builds a second mesh from the same path and settings with one explicit rebuild and compares
    // the geometry. A field that shapes the mesh but is not copied here would make the two differ
    // for no real reason.
    const auto expectOneRebuild = [&](const char* when) {
        SCOPED_TRACE(when);
        auto* fresh = GameObject::Create("Fresh")->AddComponent<SplineMesh>();
        fresh->spline = mesh->spline;
        fresh->offset = mesh->offset;
        fresh->width = mesh->width;
        fresh->sides = mesh->sides;
        fresh->textureScale = mesh->textureScale;
        fresh->sizeKey = mesh->sizeKey;
        fresh->Rebuild();
        // Without a minimum of rings, two empty meshes would compare as equal and prove nothing.
        EXPECT_GT(fresh->ringCount(), 2);
        EXPECT_EQ(mesh->ringCount(), fresh->ringCount());
        EXPECT_EQ(mesh->vertices(), fresh->vertices());
        EXPECT_EQ(mesh->uvs(), fresh->uvs());
        EXPECT_EQ(mesh->triangles(), fresh->triangles());
        // Removed at once, because the first call comes in the middle of the hold and more frames
        // follow.
        DestroyImmediate(fresh->gameObject());
    };
    StepFrames(3);
    // Taken after the chain has begun to grow and before it arrives: it has 5 tiles here and 8
    // after the next three frames, so each of those frames brings a tile.
    const int64_t asked = mesh->rebuildCount();
    StepFrames(3);
    EXPECT_EQ(mesh->rebuildCount(), asked + 3) << "a tile a frame";
    expectOneRebuild("during the hold");
    StepFrames(6);
    Up();
    ASSERT_TRUE(kept);
    // From x 4 to x 24 at two cells a tile gives 20 / 2 + 1 = 11 tiles.
    ASSERT_EQ(Tiles(kept.Get()).size(), 11u);
    expectOneRebuild("after the release");
}

} // namespace

// A chain stops growing at 250 tiles: the cursor held past its end grows nothing and says so once
// for each cell it enters, and the release keeps the whole chain as one step.
TEST_F(LdGridToolsTest, AChainStopsAtItsLongestAndSaysSoForEachCellEntered) {
    Choose(UnitType::TubeBody);
    Move({-260, 14});
    Down();
    SplineEditTool* chain = loop->splineEditTool.Get();
    ASSERT_NE(chain, nullptr);
    // The span of 520 cells would take 261 tiles, more than the limit, so the chain fills up
    // before it reaches the pointer.
    Move({260, 14});
    // The frame bound only keeps the test from hanging if the limit is not reached; at a tile a
    // frame about 250 frames are needed.
    for (int frame = 0; frame < 600 && !chain->reachMaxCount(); ++frame)
        StepFrames(1);
    ASSERT_EQ(chain->coordinateList.size(), size_t(SplineEditTool::maxCoordCount));
    auto maxNotices = [&] {
        const std::vector<std::string> lines = TraceOf("notice");
        return std::count(lines.begin(), lines.end(), "notice \"Reach max length\"");
    };
    // Counted once the limit has been reached, so a notice given on the way there does not matter.
    const auto before = maxNotices();
    StepFrames(4);
    EXPECT_EQ(chain->coordinateList.size(), size_t(SplineEditTool::maxCoordCount));
    EXPECT_EQ(maxNotices(), before) << "a cursor at rest says nothing more";
    Move({261, 14});
    Move({262, 15});
    // Two moves into two different cells, one notice for each.
    EXPECT_EQ(maxNotices(), before + 2);
    EXPECT_EQ(chain->coordinateList.size(), size_t(SplineEditTool::maxCoordCount));
    const int steps = history()->commandIndex();
    Up();
    EXPECT_EQ(history()->commandIndex(), steps + 1);
    // The chain starts at x -260, so -258 is its second tile.
    Unit* tube = UnitAt({-258, 14});
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(Tiles(tube).size(), size_t(SplineEditTool::maxCoordCount));
}

// A painted unit smaller than its least size (a sealed gate is at least 2 x 2) is refused with the
// size in the notice, leaving no unit and no step; at that size it is kept.
TEST_F(LdGridToolsTest, APaintBelowTheUnitsLeastSizeSaysItAndLeavesNothing) {
    Choose(UnitType::SealedGate);
    const int steps = history()->commandIndex();
    const uint64_t content = Content();
    // The first drag is 1 x 1 and the second 5 x 1: wide enough but too low, which shows that both
    // sides are held to the least size.
    for (const auto& [from, to] : {std::pair{Vector2Int(4, 4), Vector2Int(4, 4)}, {{8, 4}, {12, 4}}}) {
        Drag(from, to);
        EXPECT_EQ(TraceOf("notice").back(), "notice \"Min size: (2, 2)\"");
        EXPECT_EQ(UnitAt(from), nullptr);
        EXPECT_EQ(history()->commandIndex(), steps);
        EXPECT_EQ(Content(), content);
    }
    // Exactly 2 x 2, beginning on the cell of the first refused paint, which must therefore have
    // been left free.
    Drag({4, 4}, {5, 5});
    EXPECT_EQ(history()->commandIndex(), steps + 1);
    ASSERT_NE(UnitAt({5, 5}), nullptr);
    EXPECT_EQ(UnitAt({5, 5})->type, UnitType::SealedGate);
}
