// The group tool in the real "Level Design" scene, driven by the pointer, the keys and the group
// menu's events: a rectangle selects each unit it meets once and never one left out of the file; a
// move, clone or delete of the selection is one silent step that undo and redo take back and give
// again; refused ones add no step and leave every unit on its cells; undo lets the selection go first,
// so every picture stands at its rectangle; and the press and release rules of the tool loop.

#include "GridGestureTest.h"

#include "Drumel.Common/CameraManager.h"

#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/services/LdInputManager.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Uids are fixed here so that a test can find a unit again after it has moved, or after a delete
// is undone, since a restored unit answers to its old uid. Clones get uids the tests don't know
// and are looked up by cell instead.
constexpr int32_t kFloor = 1000;
constexpr int32_t kWall1 = 1010;
constexpr int32_t kWall2 = 1011;
constexpr int32_t kWall3 = 1012;
constexpr int32_t kWall4 = 1013;
constexpr int32_t kBlock = 1020;
constexpr int32_t kGate = 1030;
constexpr int32_t kGateChild = 1031;
constexpr int32_t kButton = 1040;
constexpr int32_t kGateA = 1041;
constexpr int32_t kGateB = 1042;
constexpr int32_t kKitty = 1003;
constexpr int32_t kToast = 1004;

// Sends the group menu's CLONE in the frame of the release, before the tool loop steps, as a menu
// entry's click does.
class CloneOnRelease : public engine::Behaviour {
public:
    // Puts this Update ahead of the tool loop's in the same frame, so the loop meets the release
    // with the clone already asked for.
    static constexpr int ExecutionOrder = -100;
    // Set by the test after the component is added; until then Update does nothing.
    engine::Ref<LdInputManager> input;
    // Asks for a clone on each frame that reports the main button's release for as long as the
    // component lives. The test therefore destroys it right after its one click, or the release
    // that drops the clones would ask for more.
    void Update() override {
        if (const LdInputManager* editor = input.Get(); editor && editor->MainCursorUp())
            engine::Dispatch(nullptr, LDEvent::CloneGroup);
    }
};

// Opens the level "Group" anew for each test and works on it through the pointer, the keys and
// events. In the tests history()->commandIndex() is -1 while no step stands and 0 once the first
// is done, so -1 means either that nothing was recorded or that the only step was taken back.
class GroupSelectToolTest : public editor_test::GridGestureTest {
protected:
    void SetUp() override {
        GridGestureTest::SetUp();
        LevelData level("Group");
        Build(level);
        OpenLevel(level, "Group");
        // OpenLevel is what sets loop, so the tool can only be taken after it.
        group = loop->groupSelectTool.Get();
        ASSERT_NE(group, nullptr);
    }
    // A floor, the characters, three walls and a fourth above them, a wall in their way, a gate
    // carrying a wall, and a button driving two gates.
    static void Build(LevelData& level) {
        // Rectangles name their first and last cell, both included: the floor covers 31 by 2
        // cells, and a single cell has the same start and end. The drags below are worked out from
        // these cells, so moving a unit here changes what they select or hit.
        AddRecord(level, kFloor, UnitType::Wall, {{0, 0}, {30, 1}});
        AddRecord(level, kKitty, UnitType::PlayerKitty, {{2, 2}, {2, 2}});
        AddRecord(level, kToast, UnitType::PlayerToast, {{4, 2}, {4, 2}});
        AddRecord(level, kWall1, UnitType::Wall, {{8, 4}, {8, 4}});
        AddRecord(level, kWall2, UnitType::Wall, {{9, 4}, {9, 4}});
        AddRecord(level, kWall3, UnitType::Wall, {{10, 5}, {10, 5}});
        AddRecord(level, kWall4, UnitType::Wall, {{8, 6}, {8, 6}});
        AddRecord(level, kBlock, UnitType::Wall, {{14, 4}, {14, 4}});
        AddRecord(level, kGate, UnitType::PosGate, {{17, 8}, {17, 11}});
        AddRecord(level, kGateChild, UnitType::Wall, {{18, 8}, {18, 8}}, kGate);
        AddRecord(level, kButton, UnitType::Button, {{22, 4}, {22, 4}});
        // back() is the button only while its record is the last one added, so this has to stay
        // directly after that AddRecord. The two gates it names are added later.
        level.unitDataList.back().refUIDs =
            std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGateA, kGateB});
        AddRecord(level, kGateA, UnitType::PosGate, {{24, 4}, {24, 7}});
        AddRecord(level, kGateB, UnitType::PosGate, {{26, 4}, {26, 7}});
    }

    // G enters the group tool again, which lets go of the selection: a press on a selected unit
    // would move it.
    void UseGroupTool() {
        Press({"G"});
        ASSERT_EQ(loop->activedTool, ToolType::GroupSelect);
        ASSERT_FALSE(group->HaveSelection());
    }
    // The rectangle drawn from one cell to another; the selection after its release. The next press
    // comes past the double press, which on the selection would open the group menu.
    std::set<int32_t> Select(Vector2Int from, Vector2Int to) {
        Drag(from, to);
        // Drag has already released the button; this only lets time pass, so callers must not
        // count frames across Select.
        StepSeconds(0.35);
        std::set<int32_t> uids;
        for (const auto& held : group->selectionUnits)
            if (const Unit* unit = held.Get())
                uids.insert(unit->uid());
        // The set folds duplicates together and the loop skips references whose unit is gone, so
        // either one makes the two sizes differ.
        EXPECT_EQ(uids.size(), group->selectionUnits.size()) << "a unit selected twice";
        return uids;
    }
    // A missing unit gives (-999, -999), a cell no test expects, so a comparison fails with a
    // readable value and no null is followed.
    Vector2Int Start(int32_t uid) const {
        const Unit* unit = UnitOf(uid);
        return unit ? unit->gridRect().start : Vector2Int{-999, -999};
    }
    // Each unit is found on its grid at its rectangle's first cell, its picture at its rectangle.
    void ExpectInPlace(const std::vector<int32_t>& uids) const {
        // Compares a unit with its own rectangle only, so a unit moved consistently to a wrong
        // cell still passes; tests pair this with Start to pin the cell itself. World positions
        // are used because a selected unit may hang under the group tool's transform. The ASSERT
        // leaves this helper, not the calling test.
        for (const int32_t uid : uids) {
            SCOPED_TRACE(uid);
            Unit* unit = UnitOf(uid);
            ASSERT_NE(unit, nullptr);
            EXPECT_TRUE(session()->layerManager->IsUnitAtPos(unit->gridRect().start, *unit));
            const Vector3 centre = unit->gridRect().GetWorldPos();
            const Vector3 picture = unit->transform()->position();
            EXPECT_NEAR(picture.x, centre.x, 1e-3f);
            EXPECT_NEAR(picture.y, centre.y, 1e-3f);
        }
    }
    // Gives the linked uids in their stored order, which the comparisons rely on. A missing unit
    // gives an empty list, just as one without links would.
    std::vector<int32_t> Targets(int32_t source) const {
        Unit* unit = UnitOf(source);
        return unit ? LdEditCommandManager::TargetUids(*unit) : std::vector<int32_t>{};
    }
    // Counts all notices traced so far, so only the difference between two calls says anything
    // about one gesture.
    int Notices() const { return int(TraceOf("notice").size()); }

    // The view jumps by whole cells, as far as the level's bound.
    void LookFurther(Vector2Int cells) {
        // The shift is relative to where the camera is now, so a call with the opposite cells
        // brings the view back. Point maps a cell through the visible corners of the screen, so a
        // far cell needs the view moved near it first.
        CameraManager::SafeHardLookAt(CameraManager::CamAgentPos() +
                                      Vector3(float(cells.x), float(cells.y), 0) * WorldGrid::CellSize);
        StepFrames(2);
    }

    GroupSelectTool* group = nullptr;
};

TEST_F(GroupSelectToolTest, ARectangleSelectsEachUnitItMeetsOnceFromEitherCorner) {
    UseGroupTool();
    // The rectangle from (5, 0) to (9, 4) meets the floor in ten cells, five columns by two rows,
    // yet must list it once. The gate's rectangle touches only the lowest of its four cells, which
    // is enough to select it.
    struct Case {
        const char* name;
        Vector2Int from, to;
        std::set<int32_t> selected;
    } cases[] = {
        {"left to right", {8, 4}, {10, 5}, {kWall1, kWall2, kWall3}},
        {"right to left", {10, 5}, {8, 4}, {kWall1, kWall2, kWall3}},
        {"bottom right to top left", {10, 4}, {8, 5}, {kWall1, kWall2, kWall3}},
        {"the floor of many cells once", {5, 0}, {9, 4}, {kFloor, kWall1, kWall2}},
        {"a gate and the wall it carries", {17, 8}, {18, 8}, {kGate, kGateChild}},
        {"nothing", {3, 12}, {5, 14}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lets go of the previous case's selection; otherwise a press at (8, 4) would land on a
        // selected wall and start a move.
        UseGroupTool();
        const int steps = history()->commandIndex();
        EXPECT_EQ(Select(c.from, c.to), c.selected);
        EXPECT_EQ(loop->operatingState, ToolType::None);
        EXPECT_EQ(history()->commandIndex(), steps);
    }
    // The watch gives the count at the end of each frame it changed.
    std::vector<std::string> counts;
    // rfind with position 0 matches at the start of the line only, so this keeps the lines that
    // begin with the prefix.
    for (const std::string& line : TraceOf("editor"))
        if (line.rfind("editor selection ", 0) == 0)
            counts.push_back(line);
    // After the first 0, each of the five cases that select something adds its count and then the
    // 0 from the next UseGroupTool. The last case selects nothing, so the count stays at 0 and no
    // line is added.
    EXPECT_EQ(counts,
              (std::vector<std::string>{"editor selection 0", "editor selection 3", "editor selection 0",
                                        "editor selection 3", "editor selection 0", "editor selection 3",
                                        "editor selection 0", "editor selection 3", "editor selection 0",
                                        "editor selection 2", "editor selection 0"}));
}

TEST_F(GroupSelectToolTest, UnitsLeftOutOfTheFileAreNeverSelected) {
    Choose(UnitType::TubeBody);
    Move({4, 12});
    Down();
    Walk({4, 12}, {10, 12});
    StepFrames(6);
    Up();
    // One cell wider than the drawn tube on each side, so the units at its ends fall inside as
    // well.
    const GridRect rect{{3, 11}, {11, 13}};
    int unsaved = 0, saved = 0;
    // Counts straight from the grid, without the tool, to have a figure to hold the selection
    // against. Both counts must be above zero: with no unsaved unit in the rectangle, the check
    // below would pass without testing anything.
    session()->layerManager->ProcessAllUnits(rect, [&](Unit& unit) { (unit.dontSave ? unsaved : saved)++; });
    ASSERT_GT(unsaved, 0) << "the tube's end is on the grid and left out of the file";
    ASSERT_GT(saved, 0);
    UseGroupTool();
    Select({3, 11}, {11, 13});
    EXPECT_EQ(group->selectionCount(), saved);
    for (const auto& held : group->selectionUnits)
        EXPECT_FALSE(held->dontSave);
}

TEST_F(GroupSelectToolTest, AMoveCloneOrDeleteOfTheSelectionIsOneSilentStepThatUndoAndRedoTakeBack) {
    UseGroupTool();
    // run makes the gesture and must add exactly one step. The loop takes that step back at the
    // end, so each edit starts from the level as it was built and can use the original cells.
    struct Edit {
        const char* name;
        std::function<void()> run;
        // Checked after the edit, before its undo.
        std::function<void()> check;
    };
    const int units = Units();
    const Edit edits[] = {
        {"move three walls by (2, 0)",
         [&] {
             // The drag shifts the group by (2, 0): (8, 4) goes to (10, 4), (9, 4) to (11, 4) and
             // (10, 5) to (12, 5), all short of the block at (14, 4).
             Select({8, 4}, {10, 5});
             Drag({8, 4}, {10, 4});
         },
         [&] {
             EXPECT_EQ(Start(kWall1), Vector2Int(10, 4));
             EXPECT_EQ(Start(kWall2), Vector2Int(11, 4));
             EXPECT_EQ(Start(kWall3), Vector2Int(12, 5));
             EXPECT_EQ(UnitAt({8, 4}), nullptr);
             ExpectInPlace({kWall1, kWall2, kWall3});
             EXPECT_EQ(group->selectionCount(), 3) << "the selection stays after a move";
         }},
        {"move a gate with the wall it carries: the wall moves once",
         [&] {
             Select({17, 8}, {18, 8});
             // The gate goes from rows 8 to 11 to rows 10 to 13, so it overlaps cells it held
             // itself, and these must not count as taken. The carried wall is selected too:
             // shifted once it lands on (18, 10), but shifted both by itself and with its gate it
             // would land on (18, 12).
             Drag({17, 8}, {17, 10});
         },
         [&] {
             EXPECT_EQ(Start(kGate), Vector2Int(17, 10));
             EXPECT_EQ(Start(kGateChild), Vector2Int(18, 10));
             ExpectInPlace({kGate, kGateChild});
         }},
        {"clone four walls with C onto free cells",
         [&] {
             Select({8, 4}, {10, 6});
             Press({"C"});
             ASSERT_EQ(loop->operatingState, ToolType::GroupClone);
             // The clones follow the cursor from the cell it was on when C was pressed. From (10,
             // 6) to (10, 13) is seven rows up, so the wall at (8, 4) is copied to (8, 11) and the
             // one at (10, 5) to (10, 12).
             Walk({10, 6}, {10, 13});
             Down();
             Up();
         },
         [&] {
             EXPECT_EQ(Units(), units + 4);
             for (const Vector2Int cell : {Vector2Int{8, 11}, {9, 11}, {10, 12}, {8, 13}}) {
                 const Unit* clone = UnitAt(cell);
                 ASSERT_NE(clone, nullptr);
                 EXPECT_EQ(clone->type, UnitType::Wall);
             }
             ExpectInPlace({kWall1, kWall2, kWall3, kWall4});
             EXPECT_EQ(group->selectionCount(), 4) << "the clones are the selection";
         }},
        {"clone through the group menu's event",
         [&] {
             Select({8, 4}, {9, 4});
             engine::Dispatch(nullptr, LDEvent::CloneGroup);
             StepFrames(1);
             ASSERT_EQ(loop->operatingState, ToolType::GroupClone);
             Walk({9, 4}, {9, 9});
             Down();
             Up();
         },
         [&] {
             EXPECT_EQ(Units(), units + 2);
             EXPECT_NE(UnitAt({8, 9}), nullptr);
             EXPECT_NE(UnitAt({9, 9}), nullptr);
         }},
        {"delete with the Delete key, the characters included",
         [&] {
             // The drag starts on the empty corner (10, 6) and takes in four walls and both
             // characters. Only the walls go, which is why the unit count drops by four and not
             // six, while the selection is emptied all the same.
             Select({10, 6}, {2, 2});
             Press({"Delete"});
         },
         [&] {
             EXPECT_EQ(Units(), units - 4);
             EXPECT_NE(UnitOf(kKitty), nullptr);
             EXPECT_NE(UnitOf(kToast), nullptr);
             ExpectInPlace({kKitty, kToast});
             EXPECT_EQ(UnitOf(kWall1), nullptr);
             EXPECT_FALSE(group->HaveSelection());
         }},
        {"delete through the group menu's event",
         [&] {
             Select({17, 8}, {18, 8});
             engine::Dispatch(nullptr, LDEvent::DeleteGroup);
             StepFrames(1);
         },
         [&] {
             EXPECT_EQ(UnitOf(kGate), nullptr);
             EXPECT_EQ(UnitOf(kGateChild), nullptr);
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        UseGroupTool();
        // The content hash stands for the whole level, so undo and redo can be compared without
        // listing units.
        const uint64_t before = Content();
        const int steps = history()->commandIndex();
        const int announced = EventCount("LDEvent.AddUndoCommand");
        const int notices = Notices();
        edit.run();
        EXPECT_EQ(history()->commandIndex(), steps + 1);
        EXPECT_EQ(EventCount("LDEvent.AddUndoCommand"), announced + 1);
        EXPECT_EQ(Notices(), notices) << "a group edit shows no notice";
        EXPECT_EQ(loop->operatingState, ToolType::None);
        edit.check();
        const uint64_t after = Content();
        // Without this an edit that changed nothing would also satisfy the hash comparisons after
        // undo and redo.
        EXPECT_NE(after, before);
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Units(), units);
        Press({"Left Ctrl", "Y"});
        EXPECT_EQ(Content(), after);
        // The second undo works on units the redo has moved or made again, and it hands the next
        // edit an unchanged level.
        Press({"Left Ctrl", "Z"});
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Notices(), notices) << "nor do its undo and redo";
        ExpectInPlace({kFloor, kWall1, kWall2, kWall3, kWall4, kBlock, kGate, kGateChild});
    }
}

TEST_F(GroupSelectToolTest, TakingBackAGroupsCloneOrRedoingItsDeleteClosesTheEditMenuOnce) {
    UseGroupTool();
    Select({8, 4}, {10, 6});
    Press({"C"});
    ASSERT_EQ(loop->operatingState, ToolType::GroupClone);
    Walk({10, 6}, {10, 13});
    Down();
    Up();
    // Read after the drop, so that events sent while cloning are left out and only the undo is
    // measured.
    int exits = EventCount("LDEvent.ExitEditUnit");
    Press({"Left Ctrl", "Z"});
    EXPECT_EQ(EventCount("LDEvent.ExitEditUnit"), exits + 1) << "four clones taken back in one step";
    UseGroupTool();
    Select({8, 4}, {10, 6});
    Press({"Delete"});
    Press({"Left Ctrl", "Z"});
    // Read again just before the redo, since the delete and its undo may have sent the event as
    // well.
    exits = EventCount("LDEvent.ExitEditUnit");
    Press({"Left Ctrl", "Y"});
    EXPECT_EQ(EventCount("LDEvent.ExitEditUnit"), exits + 1) << "four walls deleted again in one step";
    EXPECT_EQ(UnitOf(kWall1), nullptr);
}

TEST_F(GroupSelectToolTest, RefusedGroupEditsLeaveEveryUnitOnItsCellsAndAddNoStep) {
    UseGroupTool();
    struct Refused {
        const char* name;
        std::function<void()> run;
        // Whether units stay selected depends on the gesture: a refused move and a clone that
        // never starts keep them, while a refused drop of clones and a delete that removes nothing
        // let them go.
        bool selectionKept;
    };
    const int units = Units();
    const Refused cases[] = {
        {"a move onto a wall outside the group",
         [&] {
             Select({8, 4}, {10, 5});
             // A shift of (6, 0) puts the first wall on the block at (14, 4). The other two would
             // land on the free cells (15, 4) and (16, 5), but one clash refuses the whole group.
             Drag({8, 4}, {14, 4});
         },
         true},
        {"away and back to the cell it started at",
         [&] {
             Select({8, 4}, {10, 5});
             Move({8, 4});
             Down();
             // The four walks go round a rectangle and end at (8, 4), a net shift of (0, 0). Only
             // the cell at the release counts; the cells passed on the way must leave nothing
             // behind.
             Walk({8, 4}, {12, 4});
             Walk({12, 4}, {12, 9});
             Walk({12, 9}, {8, 9});
             Walk({8, 9}, {8, 4});
             Up();
         },
         true},
        {"a clone dropped on its own cells",
         [&] {
             Select({8, 4}, {10, 5});
             Press({"C"});
             ASSERT_EQ(loop->operatingState, ToolType::GroupClone);
             // The cursor has not moved since C was pressed, so each clone still lies on the wall
             // it was copied from and the drop is refused.
             Down();
             Up();
         },
         false},
        {"a clone of the characters alone makes nothing",
         [&] {
             Select({5, 3}, {2, 2});
             Press({"C"});
             EXPECT_EQ(loop->operatingState, ToolType::None);
         },
         true},
        {"a delete of the characters alone",
         [&] {
             Select({5, 3}, {2, 2});
             Press({"Delete"});
         },
         false},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        UseGroupTool();
        const uint64_t before = Content();
        const int steps = history()->commandIndex();
        const int notices = Notices();
        c.run();
        EXPECT_EQ(history()->commandIndex(), steps);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Units(), units);
        EXPECT_EQ(Notices(), notices);
        EXPECT_EQ(loop->operatingState, ToolType::None);
        EXPECT_EQ(group->HaveSelection(), c.selectionKept);
        ExpectInPlace({kKitty, kToast, kWall1, kWall2, kWall3, kWall4, kBlock});
        // ExpectInPlace would accept a wall that moved together with its rectangle, so one start
        // cell is pinned as well.
        EXPECT_EQ(Start(kWall1), Vector2Int(8, 4));
    }
}

TEST_F(GroupSelectToolTest, UndoAndRedoWithTheGroupToolActiveLeaveEveryPictureAtItsRectangle) {
    UseGroupTool();
    const std::vector<int32_t> moved{kWall1, kWall2, kWall3, kWall4, kBlock, kGate, kGateChild};
    ASSERT_EQ(Select({8, 4}, {18, 8}), std::set<int32_t>(moved.begin(), moved.end()));
    // Runs parallel to moved, index by index; the loop near the end pairs them.
    const std::vector<Vector2Int> before{{8, 4}, {9, 4}, {10, 5}, {8, 6}, {14, 4}, {17, 8}, {18, 8}};
    Drag({8, 4}, {10, 4});
    ASSERT_EQ(history()->commandIndex(), 0);
    Transform* carrier = group->transform();
    // The gate's wall is left out because it hangs under its gate and rides along with it.
    for (const int32_t uid : {kWall1, kWall2, kWall3, kWall4, kBlock, kGate})
        EXPECT_EQ(UnitOf(uid)->transform()->parent(), carrier) << uid << " rides under the group tool";
    // With the carrier away from x = 0, a unit placed while still hanging under it, or taken off
    // it without keeping its world position, would show its picture beside its rectangle.
    EXPECT_NE(carrier->position().x, 0.0f);
    ExpectInPlace(moved);
    for (const char* key : {"Z", "Y", "Z"}) {
        SCOPED_TRACE(key);
        Press({"Left Ctrl", key});
        EXPECT_FALSE(group->HaveSelection()) << "the selection goes before the history moves a unit";
        ExpectInPlace(moved);
        for (const int32_t uid : moved)
            EXPECT_NE(UnitOf(uid)->transform()->parent(), carrier) << uid;
        // The carried wall must return to its gate's node and not to a layer, or it would no
        // longer follow the gate.
        EXPECT_EQ(UnitOf(kGateChild)->transform()->parent(), UnitOf(kGate)->parentNode());
    }
    for (size_t i = 0; i < moved.size(); ++i)
        EXPECT_EQ(Start(moved[i]), before[i]) << moved[i];
    // The next drag of another selection carries only its own units.
    Select({8, 4}, {9, 4});
    // Shifts by (0, 5). A unit of the earlier selection still hanging under the tool would have
    // its picture dragged along without its rectangle, which the check on all of moved would show.
    Drag({8, 4}, {8, 9});
    EXPECT_EQ(Start(kWall1), Vector2Int(8, 9));
    ExpectInPlace(moved);
}

TEST_F(GroupSelectToolTest, LeavingTheGroupToolPutsTheSelectionBackUnderItsLayer) {
    UseGroupTool();
    Select({8, 4}, {10, 5});
    Drag({8, 4}, {8, 8});
    Transform* layerRoot = session()->layerManager->GetLayerRoot(UnitType::Wall);
    // The parent stays the tool even after the drop, so leaving the tool has units to hand back;
    // without this the test would prove little.
    ASSERT_EQ(UnitOf(kWall1)->transform()->parent(), group->transform());
    Choose(UnitType::Wall);
    EXPECT_EQ(loop->activedTool, ToolType::UnitPaint);
    EXPECT_FALSE(group->HaveSelection());
    for (const int32_t uid : {kWall1, kWall2, kWall3})
        EXPECT_EQ(UnitOf(uid)->transform()->parent(), layerRoot) << uid;
    ExpectInPlace({kWall1, kWall2, kWall3});
}

TEST_F(GroupSelectToolTest, AClickOnTheSelectionThatEndsWithoutADragLeavesTheNextRectangleARectangle) {
    UseGroupTool();
    Select({8, 4}, {10, 5});
    Click({9, 4});
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_FALSE(loop->waitForMove);
    // The rectangle covers row 6 only, so the fourth wall alone is expected. Had the click left a
    // move pending, this drag would shift the old selection by (-4, 0) instead of drawing a
    // rectangle.
    EXPECT_EQ(Select({12, 6}, {8, 6}), std::set<int32_t>{kWall4});
    EXPECT_EQ(history()->commandIndex(), -1);
    EXPECT_EQ(Start(kWall4), Vector2Int(8, 6));
}

TEST_F(GroupSelectToolTest, TheReleaseOfTheClickThatAskedForAGroupCloneDoesNotDropIt) {
    UseGroupTool();
    Select({8, 4}, {9, 4});
    auto* menu = engine::GameObject::Create("Menu Click")->AddComponent<CloneOnRelease>();
    menu->input = session()->input;
    // Dropped on its own cells in that frame, the clone would be refused.
    Click({9, 4});
    // Destroyed before the next release, which has to drop the clones and not ask for new ones.
    engine::DestroyImmediate(menu->gameObject());
    ASSERT_EQ(loop->operatingState, ToolType::GroupClone) << "the clone follows the cursor";
    EXPECT_EQ(history()->commandIndex(), -1);
    Walk({9, 4}, {9, 9});
    Down();
    Up();
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(history()->commandIndex(), 0);
    for (const Vector2Int cell : {Vector2Int{8, 9}, {9, 9}}) {
        const Unit* clone = UnitAt(cell);
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->type, UnitType::Wall);
    }
    ExpectInPlace({kWall1, kWall2});
}

TEST_F(GroupSelectToolTest, TheGroupMenuOpensOnTheSelectionOnly) {
    UseGroupTool();
    struct Case {
        const char* name;
        std::function<void()> run;
        ToolType state;
        // How many EnterEditGroup events the gesture sends; the loop compares the difference, as
        // earlier cases have already raised the total.
        int opened;
    } cases[] = {
        {"a secondary click on the selection",
         [&] {
             Move({9, 4});
             SetMouseButton(1, true);
             StepFrames(1);
             SetMouseButton(1, false);
             StepFrames(1);
         },
         ToolType::GroupEditMenu, 1},
        {"a secondary click beside it",
         [&] {
             Move({12, 9});
             SetMouseButton(1, true);
             StepFrames(1);
             SetMouseButton(1, false);
             StepFrames(1);
         },
         ToolType::None, 0},
        {"a press held on the selection",
         [&] {
             Move({8, 4});
             Down();
             // The hold opens the menu, and the release that follows must not close it again: the
             // state is checked only after Up.
             StepSeconds(0.7);
             Up();
         },
         ToolType::GroupEditMenu, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGroupTool();
        Select({8, 4}, {10, 5});
        const int opened = EventCount("LDEvent.EnterEditGroup");
        c.run();
        EXPECT_EQ(loop->operatingState, c.state);
        EXPECT_EQ(EventCount("LDEvent.EnterEditGroup"), opened + c.opened);
        // A press elsewhere closes the menu; the selection stays for the menu's entries.
        if (c.state == ToolType::GroupEditMenu) {
            const int closed = EventCount("LDEvent.ExitEditGroup");
            Click({3, 12});
            EXPECT_EQ(EventCount("LDEvent.ExitEditGroup"), closed + 1);
            EXPECT_EQ(loop->operatingState, ToolType::None);
        }
        EXPECT_EQ(history()->commandIndex(), -1);
    }
}

TEST_F(GroupSelectToolTest, AGroupDeleteOfAButtonAndItsGatesIsOneStepThatGivesBackEveryLink) {
    UseGroupTool();
    ASSERT_EQ(Targets(kButton), (std::vector<int32_t>{kGateA, kGateB}));
    const uint64_t before = Content();
    // The rectangle takes in the button at (22, 4) and both gates, at columns 24 and 26, so both
    // ends of each link are deleted together.
    ASSERT_EQ(Select({22, 4}, {26, 7}), (std::set<int32_t>{kButton, kGateA, kGateB}));
    Press({"Delete"});
    EXPECT_EQ(history()->commandIndex(), 0);
    EXPECT_EQ(UnitOf(kButton), nullptr);
    Press({"Left Ctrl", "Z"});
    // The button and its gates come back in the same undo, so the links have to hold, in their old
    // order, whichever unit is made first.
    EXPECT_EQ(Targets(kButton), (std::vector<int32_t>{kGateA, kGateB}));
    Press({"Left Ctrl", "Y"});
    EXPECT_EQ(UnitOf(kButton), nullptr);
    EXPECT_EQ(UnitOf(kGateA), nullptr);
    // Undoing again after the redo shows that the step can restore the links more than once.
    Press({"Left Ctrl", "Z"});
    EXPECT_EQ(Targets(kButton), (std::vector<int32_t>{kGateA, kGateB}));
    EXPECT_EQ(Content(), before);
}

TEST_F(GroupSelectToolTest, AGroupTakenPastTheLevelsBoundIsRefusedAsAWhole) {
    const int units = Units();
    const int bound = LevelLimits::kMaxCellCoordinate;
    struct Case {
        const char* name;
        // Starts the gesture on the two walls at (8, 4) and (9, 4), the cursor on (9, 4).
        std::function<void()> start;
        std::function<void()> drop;
        int notices;
        bool selectionKept;
    } cases[] = {
        {"a clone: one notice, the clones gone",
         [&] {
             Press({"C"});
             ASSERT_EQ(loop->operatingState, ToolType::GroupClone);
         },
         [&] {
             Down();
             Up();
         },
         1, false},
        {"a move: back where it was, silently",
         [&] {
             Move({9, 4});
             Down();
             // One cell of movement with the button held turns the press into a move, so the
             // gesture is under way before the view jumps.
             Move({9, 5});
             ASSERT_EQ(loop->operatingState, ToolType::GroupMove);
         },
         [&] { Up(); }, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGroupTool();
        Select({8, 4}, {9, 4});
        const size_t notices = TraceOf("notice").size();
        c.start();
        // Past the bound by one cell: the view goes there and the pointer follows.
        LookFurther({bound - 9, 0});
        // The cursor goes from column 9 to bound + 1, a shift of bound - 8. The wall from column 8
        // lands exactly on the bound, which is allowed, and the one from column 9 lands one cell
        // past it, so a single unit out of bounds has to refuse both.
        Move({bound + 1, 5});
        // Makes sure the cursor really got past the bound; if the view had stopped short, the drop
        // would test another cell.
        ASSERT_EQ(WorldGrid::CurrentPos, Vector2Int(bound + 1, 5));
        c.drop();
        const std::vector<std::string> lines = TraceOf("notice");
        ASSERT_EQ(lines.size(), notices + size_t(c.notices));
        if (c.notices) {
            EXPECT_EQ(lines.back(), fmt::format("notice \"Out of level bounds: ±{}\"", bound));
        }
        EXPECT_EQ(loop->operatingState, ToolType::None);
        EXPECT_EQ(group->HaveSelection(), c.selectionKept);
        // The exact opposite of the first jump, so the next case finds its walls on the screen
        // again.
        LookFurther({9 - bound, 0});
        EXPECT_EQ(Units(), units);
        EXPECT_EQ(history()->commandIndex(), -1);
        ExpectInPlace({kWall1, kWall2, kWall3});
        EXPECT_EQ(Start(kWall2), Vector2Int(9, 4));
    }
}

TEST_F(GroupSelectToolTest, TheToolBarsUndoWithTheGroupMenuOpenClosesItAndTakesTheStepBack) {
    UseGroupTool();
    Select({8, 4}, {10, 5});
    Drag({8, 4}, {8, 8});
    ASSERT_EQ(history()->commandIndex(), 0);
    // The first wall's new cell: a secondary click opens the menu only over the selection.
    Move({8, 8});
    SetMouseButton(1, true);
    StepFrames(1);
    SetMouseButton(1, false);
    StepFrames(1);
    ASSERT_EQ(loop->operatingState, ToolType::GroupEditMenu);
    const int closed = EventCount("LDEvent.ExitEditGroup");
    // Sent as an event and not with the keys, since this is the way the tool bar asks for an undo.
    // The open menu has to close and the selection has to go before the walls move back.
    engine::Dispatch(nullptr, LDEvent::UndoCommand);
    StepFrames(1);
    EXPECT_EQ(history()->commandIndex(), -1);
    EXPECT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(EventCount("LDEvent.ExitEditGroup"), closed + 1);
    EXPECT_FALSE(group->HaveSelection());
    EXPECT_EQ(Start(kWall1), Vector2Int(8, 4));
    ExpectInPlace({kWall1, kWall2, kWall3});
}

TEST_F(GroupSelectToolTest, LeavingAGroupDragOrCloneHalfWayPutsEveryUnitBackAndLeavesNoClone) {
    const uint64_t before = Content();
    const int units = Units();
    struct Case {
        const char* name;
        // start leaves the gesture open, with the units or clones still following the cursor;
        // leave then ends it by some way other than a drop.
        std::function<void()> start;
        ToolType state;
        std::function<void()> leave;
        // A drag given up keeps the selection, as a refused one does; leaving the tool lets it go.
        bool selectionKept;
    } cases[] = {
        {"a drag, then the clean-up before a save",
         [&] {
             Move({8, 4});
             Down();
             Walk({8, 4}, {8, 9});
         },
         ToolType::GroupMove, [&] { loop->ClearUp(); }, false},
        {"a drag, then the focus lost",
         [&] {
             Move({8, 4});
             Down();
             Walk({8, 4}, {8, 9});
         },
         ToolType::GroupMove,
         [&] {
             // The script names the coming frame, and the single step after it is the one in which
             // the focus is lost.
             ASSERT_TRUE(Keys(fmt::format("{} focus lost", Time::frameCount() + 1)));
             StepFrames(1);
         },
         true},
        {"a clone following the cursor, then the clean-up",
         [&] {
             Press({"C"});
             Walk({10, 5}, {10, 10});
         },
         ToolType::GroupClone, [&] { loop->ClearUp(); }, false},
        {"a clone following the cursor, then another tool",
         [&] {
             Press({"C"});
             Walk({10, 5}, {10, 10});
         },
         ToolType::GroupClone, [&] { Choose(UnitType::Crate); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseGroupTool();
        Select({8, 4}, {10, 5});
        c.start();
        ASSERT_EQ(loop->operatingState, c.state);
        c.leave();
        // The drags leave the button down. Letting it go only after the gesture was given up also
        // checks that a late release does not drop anything.
        SetMouseButton(0, false);
        StepFrames(2);
        EXPECT_EQ(loop->operatingState, ToolType::None);
        EXPECT_EQ(Content(), before);
        EXPECT_EQ(Units(), units);
        // The count and not the index is checked, because an index of -1 could also mean that a
        // step was added and then undone.
        EXPECT_EQ(history()->commandCount(), 0);
        ExpectInPlace({kWall1, kWall2, kWall3});
        EXPECT_EQ(group->HaveSelection(), c.selectionKept);
        if (!c.selectionKept) {
            for (const int32_t uid : {kWall1, kWall2, kWall3})
                EXPECT_NE(UnitOf(uid)->transform()->parent(), group->transform()) << uid;
        }
    }
}

TEST_F(GroupSelectToolTest, LeavingTheLevelWithAMovedSelectionLeavesNoUnitBehind) {
    UseGroupTool();
    Select({8, 4}, {10, 5});
    Drag({8, 4}, {8, 8});
    // A Ref tests false once its unit is destroyed, so these can be asked after the level is
    // closed, when a lookup by uid would no longer serve.
    std::vector<Ref<Unit>> walls;
    for (const int32_t uid : {kWall1, kWall2, kWall3}) {
        walls.emplace_back(UnitOf(uid));
        // The walls hang under the tool and not under their layer, so clearing the layers alone
        // would not reach them when the level closes.
        ASSERT_EQ(walls.back()->transform()->parent(), group->transform());
    }
    engine::Dispatch(nullptr, LDEvent::ExitEditLevel, false);
    StepFrames(1);
    ASSERT_TRUE(Settle());
    StepFrames(2);
    ASSERT_EQ(GameLauncher::GameMode, GameMode::LdBrowse);
    for (const Ref<Unit>& wall : walls)
        EXPECT_FALSE(wall) << "a unit of the closed level is still in the scene";
    EXPECT_FALSE(group->HaveSelection());
    // The tool itself outlives the level here, so its transform must be left without children.
    EXPECT_EQ(group->transform()->childCount(), 0);
}

} // namespace
