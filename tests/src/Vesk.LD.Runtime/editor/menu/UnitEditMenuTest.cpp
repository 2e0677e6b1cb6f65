// The unit edit menu in the real "Level Design" scene, opened and worked with the pointer as a
// designer does: the entries each kind of unit gets, the link nodes' drags and clicks as one history
// step each whose undo gives back the saved bytes, the toggles (a stored value past its list too),
// the pick list of stacked units, the group menu, the menu's place on screen and the lines and
// highlights it leaves behind (none).

#include "../tools/GridGestureTest.h"

#include "Vesk.LD.Runtime/editor/menu/MenuGeneralButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/editor/tools/RefDragTool.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdDataControl.h"
#include "Vesk.LD.Runtime/model/ShapeLine.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gadgets/DialogUnit.h"
#include "game/gadgets/PlayerButtonUnit.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The uids are fixed so that the tests can name units in expected slots, trace lines and menu
// texts.
constexpr int32_t kFloor = 1000;
constexpr int32_t kButton = 2000;
constexpr int32_t kGate1 = 2001;
constexpr int32_t kGate2 = 2002;
constexpr int32_t kWall = 2003;
constexpr int32_t kDialog = 2005;
constexpr int32_t kTimer = 2006;

// These are the cells the tests click. A gate covers rows 2 to 5 of its column, so row 3 lies
// inside it and not on its edge.
const Vector2Int kButtonCell{6, 2};
const Vector2Int kGate1Cell{12, 3};
const Vector2Int kGate2Cell{16, 3};
const Vector2Int kWallCell{18, 2};
const Vector2Int kDialogCell{22, 6};
const Vector2Int kTimerCell{26, 6};

// Open writes a level and loads it through the editor. The pointer helpers then work the menu, and
// Entries, Slots, ParentOf, Saved and Steps read the result from the menu, the units, the saved
// bytes and the history. Entry pointers are fetched again after a click that rebuilds the list.
class UnitEditMenuTest : public editor_test::GridGestureTest {
protected:
    // The level: a floor, the players, a button, two gates, a wall, a dialog and a timer zone; `edit`
    // changes the records before the file is written.
    void Open(const std::function<void(LevelData&)>& edit = {}) {
        LevelData level("Menu");
        // The floor fills rows 0 and 1, which is why the units stand from row 2 upwards.
        AddRecord(level, kFloor, UnitType::Wall, {{0, 0}, {30, 1}});
        AddRecord(level, 1003, UnitType::PlayerKitty, {{2, 2}, {2, 2}});
        AddRecord(level, 1004, UnitType::PlayerToast, {{4, 2}, {4, 2}});
        AddRecord(level, kButton, UnitType::Button, {kButtonCell, kButtonCell});
        AddRecord(level, kGate1, UnitType::PosGate, {{12, 2}, {12, 5}});
        AddRecord(level, kGate2, UnitType::PosGate, {{16, 2}, {16, 5}});
        AddRecord(level, kWall, UnitType::Wall, {kWallCell, kWallCell});
        AddRecord(level, kDialog, UnitType::Dialog, {kDialogCell, kDialogCell});
        AddRecord(level, kTimer, UnitType::TimerZone, {kTimerCell, kTimerCell});
        // An empty function tests false, so Open() without an argument loads the level as listed.
        // An edit runs before the file is written, so its values also pass through the writer and
        // the reader.
        if (edit)
            edit(level);
        OpenLevel(level, "Menu");
    }
    // The uid has to be in the list, since the search result is dereferenced without a check. Use
    // the reference before adding another record, because adding may move the records in memory.
    static UnitData& Record(LevelData& level, int32_t uid) {
        return *std::find_if(level.unitDataList.begin(), level.unitDataList.end(),
                             [uid](const UnitData& record) { return record.uid == uid; });
    }

    UnitEditMenu* Menu() const { return GameObject::FindObjectOfType<UnitEditMenu>(true); }
    // Menu() also finds the object while it is inactive, so finding it is not enough: a closed
    // menu still exists and is told apart by its active flag.
    bool MenuShown() const { return Menu() && Menu()->gameObject()->activeSelf(); }

    // A secondary click on the cell, then the pop-up's time.
    void RightClick(Vector2Int cell) {
        Move(cell);
        SetMouseButton(1, true);
        StepFrames(1);
        SetMouseButton(1, false);
        StepFrames(1);
        StepSeconds(0.3);
    }
    static Vector2 Centre(const Component& entry) {
        Vector2 corners[4];
        entry.gameObject()->GetComponent<ui::RectTransform>()->GetWorldCorners(corners);
        return (corners[0] + corners[2]) * 0.5f;
    }
    // The entry is used up to the press only. The click may rebuild or close the menu, so the
    // caller should not count on the pointer staying valid afterwards.
    void ClickEntry(const Component& entry) {
        SetMouse(Centre(entry));
        StepFrames(1);
        Down();
        Up();
        StepFrames(1);
    }
    // Presses the node, drags it a cell a frame to the cell and lets go there.
    void DragNode(const Component& node, Vector2Int to) {
        SetMouse(Centre(node));
        StepFrames(1);
        Down();
        // The start point is read once, before the drag begins, and the first pull is measured
        // from it.
        const Vector2 start = Centre(node);
        // Off the node far enough to begin a drag, then over the grid.
        SetMouse(start + Vector2(-40, 0));
        StepFrames(1);
        // The pointer is sent to the target twice, so that it is already resting there when the
        // button goes up.
        Move(to);
        Move(to);
        Up();
        StepFrames(2);
    }

    template <class T>
    std::vector<T*> EntriesOf() const {
        std::vector<T*> found;
        for (const auto& rect : Menu()->layoutButtonList)
            if (ui::RectTransform* entry = rect.Get())
                if (T* component = entry->gameObject()->template GetComponent<T>())
                    found.push_back(component);
        return found;
    }
    static std::string TextOf(const Ref<ui::Text>& label) { return label ? label->text : std::string("-"); }
    // The entries top to bottom: "DELETE", "Type=Hold", "Dialog Key:hello", "PARENT", "LINK 0 2001",
    // "LINK 1 -".
    std::vector<std::string> Entries() const {
        // The first matching component decides the form of the line. An entry with none of the
        // known components adds nothing, so the list can be shorter than layoutButtonList.
        std::vector<std::string> lines;
        for (const auto& rect : Menu()->layoutButtonList) {
            GameObject* entry = rect ? rect->gameObject() : nullptr;
            if (!entry)
                continue;
            if (auto* general = entry->GetComponent<MenuGeneralButton>())
                lines.push_back(TextOf(general->mainLabel));
            else if (auto* toggle = entry->GetComponent<MenuToggleButton>())
                lines.push_back(TextOf(toggle->mainLabel) + "=" + TextOf(toggle->subLabel));
            else if (auto* property = entry->GetComponent<MenuPropertyButton>())
                lines.push_back(TextOf(property->mainLabel) + ":" + TextOf(property->subLabel));
            else if (auto* node = entry->GetComponent<MenuRefNode>())
                lines.push_back(fmt::format("LINK {} {}", node->index,
                                            node->targetUnitObject
                                                ? std::to_string(node->targetUnitObject->uid())
                                                : std::string("-")));
            else if (entry->GetComponent<ParentRefNode>())
                lines.push_back("PARENT");
        }
        return lines;
    }
    // Reads the target uids in slot order through the history's own helper, so the tests compare
    // the same list that the commands work with.
    std::vector<int32_t> Slots(int32_t source) const {
        return LdEditCommandManager::TargetUids(*UnitOf(source));
    }
    // A unit without a parent gives 0, which is the value the expectations use for no parent.
    int32_t ParentOf(int32_t uid) const { return UnitOf(uid)->unitData.parentUid; }

    // The level as the file would hold it, records in uid order.
    std::string Saved() {
        // A frame runs first, so that changes still under way reach the units before they are
        // written out.
        StepFrames(1);
        LevelData level("Menu");
        session()->dataControl->SaveInto(level);
        // The level's own uid is pinned, so that two results differ only by what the level
        // contains.
        level.uid = 1;
        // An undone delete may bring records back in another order. Sorting by uid keeps that from
        // counting as a difference when the bytes are compared.
        std::sort(level.unitDataList.begin(), level.unitDataList.end(),
                  [](const UnitData& a, const UnitData& b) { return a.uid < b.uid; });
        return level.WriteFile();
    }
    // The position in the history: an edit recorded as one step raises it by exactly one, and a
    // refused edit leaves it as it was.
    int Steps() const { return history()->commandIndex(); }
    void Undo() {
        history()->Undo();
        StepFrames(2);
    }
    void Redo() {
        history()->Redo();
        StepFrames(2);
    }
    // Counts the lines outside the General space, which are the ones the menu's nodes draw. If no
    // line drawer exists yet the count is 0.
    size_t NodeLines() const {
        const ShapeLine* lines = ShapeLine::instance.Get();
        return lines ? size_t(std::count_if(
                           lines->lineDict.begin(), lines->lineDict.end(),
                           [](const auto& entry) { return entry.first.space != ShapeLineSpace::General; }))
                     : 0;
    }
};

TEST_F(UnitEditMenuTest, EachKindOfUnitGetsItsEntriesWithTheirCurrentValues) {
    // The button gets two targets and still has room, while the timer zone is full with one. That
    // gives one unit with an empty node after its links and one without.
    Open([](LevelData& level) {
        Record(level, kButton).refUIDs =
            std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1, kGate2});
        Record(level, kTimer).refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1});
        auto& dialog = Record(level, kDialog);
        dialog.stringDict = std::make_shared<UnitStringDict>();
        (*dialog.stringDict)[DialogUnit::TOGGLE_DIALOG_KEY] = "Line one\nline two";
    });
    struct Case {
        const char* name;
        Vector2Int cell;
        std::vector<std::string> entries;
    };
    // The empty list of the player unit is not compared. For that cell the loop checks just that
    // DELETE and CLONE are missing, so its other entries may change freely.
    const Case cases[] = {
        {"a source with room: a node per slot and an empty one after them",
         kButtonCell,
         {"DELETE", "CLONE", "Type=Hold", "Direction=Up", "LINK 0 2001", "LINK 1 2002", "LINK 2 -"}},
        {"a full source: no empty node", kTimerCell, {"DELETE", "CLONE", "LINK 0 2001"}},
        {"a player unit: no delete or clone", {2, 2}, {}},
        {"a childable unit without children: the parent node",
         kWallCell,
         {"DELETE", "CLONE", "Visual=Blueprint", "PARENT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RightClick(c.cell);
        ASSERT_TRUE(MenuShown());
        std::vector<std::string> entries = Entries();
        if (c.cell == Vector2Int{2, 2}) {
            EXPECT_TRUE(std::find(entries.begin(), entries.end(), "DELETE") == entries.end());
            EXPECT_TRUE(std::find(entries.begin(), entries.end(), "CLONE") == entries.end());
        } else {
            EXPECT_EQ(entries, c.entries);
        }
        // Escape and a click on a free cell end the current menu and selection, so that the next
        // case starts from a closed menu.
        Press({"Escape"});
        Click({28, 12});
    }
    // A text property shows its text escaped on one line; the whole text stays the unit's.
    RightClick(kDialogCell);
    const auto properties = EntriesOf<MenuPropertyButton>();
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(TextOf(properties[0]->subLabel), "Line one\\nline two");
    EXPECT_EQ(UnitOf(kDialog)->GetProperty(DialogUnit::TOGGLE_DIALOG_KEY).value_or(""), "Line one\nline two");
    // Wide glyphs are cut to the entry's width at a whole character.
    MenuPropertyButton* entry = properties[0];
    // The text is 28 characters of three bytes each, 84 bytes in all, and too wide for the entry.
    std::string wide;
    for (int i = 0; i < 28; ++i)
        wide += "\xE7\x8C\xAB";
    entry->SetSubLabel(wide);
    const std::string shown = TextOf(entry->subLabel);
    // Keeps the subtraction below from wrapping around when the label is shorter than the three
    // dots.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // Without the dots the length has to be a multiple of three. Ten characters kept would be 33
    // bytes, 30 without the dots, while a character cut in the middle would leave a remainder.
    EXPECT_EQ((shown.size() - 3) % 3, 0u) << "whole characters only";
    // The cut is judged by the measured width of the shown text against the label's own width, not
    // by a number of characters.
    EXPECT_LE(entry->subLabel->GetPreferredValues(shown, 0).x,
              entry->subLabel->GetComponent<ui::RectTransform>()->sizeDelta.x);
}

TEST_F(UnitEditMenuTest, TheOpenedMenuIsTracedAndItsClosingTooAndItLeavesNoLineOrHighlight) {
    Open([](LevelData& level) {
        Record(level, kButton).refUIDs =
            std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1, kGate2});
    });
    RightClick(kButtonCell);
    const std::vector<std::string> editor = TraceOf("editor");
    // The 7 is the number of entries: DELETE, CLONE, two toggles, two links and the empty node.
    EXPECT_NE(
        std::find(editor.begin(), editor.end(), fmt::format("editor menu unit {} \"Button\" 7", kButton)),
        editor.end());
    // The empty node has a line too, drawn from the node to itself, so the count is one above the
    // number of links.
    EXPECT_EQ(NodeLines(), 3u) << "two links and the empty node";
    const ShapeRect* rects = ShapeRect::instance.Get();
    ASSERT_NE(rects, nullptr);
    EXPECT_TRUE(rects->gridDict.count(kGate1) && rects->gridDict.count(kGate2)) << "both targets highlighted";
    // A press on the grid away from the menu closes it; the highlights fade out.
    Click({28, 12});
    EXPECT_FALSE(MenuShown());
    // The highlights need time to fade, so their absence is checked after a second and not right
    // after the click.
    StepSeconds(1);
    EXPECT_EQ(NodeLines(), 0u);
    EXPECT_FALSE(rects->gridDict.count(kGate1) || rects->gridDict.count(kGate2));
    const std::vector<std::string> after = TraceOf("editor");
    EXPECT_NE(std::find(after.begin(), after.end(), "editor menu close"), after.end());
}

TEST_F(UnitEditMenuTest, EveryLinkChangeIsOneStepAndUndoAndRedoGiveBackTheListsAndTheSavedBytes) {
    Open();
    // One row holds the gesture and the state expected after it: the button's slots and the wall's
    // parent. Both are checked in each row, so an edit of one that disturbs the other is noticed.
    struct Edit {
        const char* name;
        std::function<void()> run;
        std::vector<int32_t> buttonSlots;
        int32_t wallParent;
    };
    // The gestures fetch their node after the right click, because the entries exist only once the
    // menu has been opened on the unit.
    const Edit edits[] = {
        {"drag the empty node onto the first gate",
         [&] {
             RightClick(kButtonCell);
             DragNode(*EntriesOf<MenuRefNode>().back(), kGate1Cell);
         },
         {kGate1},
         0},
        {"drag the linked node onto the second gate: the slot re-links",
         [&] {
             RightClick(kButtonCell);
             DragNode(*EntriesOf<MenuRefNode>().front(), kGate2Cell);
         },
         {kGate2},
         0},
        {"click the linked node: the link goes",
         [&] {
             RightClick(kButtonCell);
             ClickEntry(*EntriesOf<MenuRefNode>().front());
         },
         {},
         0},
        {"drag the wall's parent node onto a gate",
         [&] {
             RightClick(kWallCell);
             DragNode(*EntriesOf<ParentRefNode>().front(), kGate1Cell);
         },
         {},
         kGate1},
        {"click the wall's parent node: the parent goes",
         [&] {
             RightClick(kWallCell);
             ClickEntry(*EntriesOf<ParentRefNode>().front());
         },
         {},
         0},
    };
    // Each edit starts from the level as the previous one left it; the re-link and the removal need
    // a link first.
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // The precondition hangs on the word "linked" in the row's name, so a renamed row can lose
        // it. In the present order the row before has already filled slot 0. The block matters
        // when rows are moved or dropped.
        if (std::string(edit.name).find("linked") != std::string::npos && Slots(kButton).empty()) {
            RightClick(kButtonCell);
            DragNode(*EntriesOf<MenuRefNode>().back(), kGate1Cell);
            Press({"Escape"});
            Click({28, 12});
        }
        const std::string before = Saved();
        const std::vector<int32_t> slotsBefore = Slots(kButton);
        const int32_t parentBefore = ParentOf(kWall);
        // The step count is taken after the setup above, so a link made there does not count as
        // part of the edit.
        const int steps = Steps();
        edit.run();
        EXPECT_EQ(Steps(), steps + 1);
        EXPECT_EQ(Slots(kButton), edit.buttonSlots);
        EXPECT_EQ(ParentOf(kWall), edit.wallParent);
        EXPECT_TRUE(MenuShown()) << "the menu stays, rebuilt";
        const std::string after = Saved();
        // The menu is closed before the undo, so this loop covers the history alone. The next test
        // covers an undo with the menu open.
        Click({28, 12});
        Undo();
        EXPECT_EQ(Slots(kButton), slotsBefore);
        EXPECT_EQ(ParentOf(kWall), parentBefore);
        EXPECT_EQ(Saved(), before);
        // The redo does more than check itself: it leaves the edit in place as the starting state
        // for the next row.
        Redo();
        EXPECT_EQ(Slots(kButton), edit.buttonSlots);
        EXPECT_EQ(Saved(), after);
    }
    // The trace named each change, the undos and the redos.
    const std::vector<std::string> editor = TraceOf("editor");
    const auto count = [&](const std::string& line) {
        return std::count(editor.begin(), editor.end(), line);
    };
    // These are lower bounds, since a line can come from more than one row. The link to the first
    // gate is written by its edit and by the redo, and the undo of the re-link sets it once more.
    EXPECT_GE(count(fmt::format("editor link {} 0 {}", kButton, kGate1)), 2);
    EXPECT_GE(count(fmt::format("editor link {} 0 {}", kButton, kGate2)), 2);
    EXPECT_GE(count(fmt::format("editor link {} 0 none", kButton)), 2);
    EXPECT_EQ(count(fmt::format("editor parent {} {}", kWall, kGate1)), 3)
        << "set, its redo, the undo of the clear";
    EXPECT_EQ(count(fmt::format("editor parent {} none", kWall)), 3)
        << "the undo of the set, the clear, its redo";
}

TEST_F(UnitEditMenuTest, AnUndoWithTheMenuOpenShowsTheLinkAgainInItsSlot) {
    Open([](LevelData& level) {
        Record(level, kButton).refUIDs =
            std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1, kGate2});
    });
    RightClick(kButtonCell);
    // Removing slot 0 closes the gap: the second gate moves from slot 1 to slot 0 and the empty
    // node becomes LINK 1.
    ClickEntry(*EntriesOf<MenuRefNode>().front());
    EXPECT_EQ(Slots(kButton), std::vector<int32_t>{kGate2});
    EXPECT_EQ(Entries().back(), "LINK 1 -");
    // The history changes the unit behind the open menu, so the menu has to rebuild its nodes by
    // itself. The removed gate must come back in slot 0, not at the end.
    Undo();
    ASSERT_TRUE(MenuShown());
    const std::vector<std::string> entries = Entries();
    // The last three lines are the link nodes. The entries before them do not depend on the links.
    EXPECT_EQ(std::vector<std::string>(entries.end() - 3, entries.end()),
              (std::vector<std::string>{"LINK 0 2001", "LINK 1 2002", "LINK 2 -"}));
}

TEST_F(UnitEditMenuTest, AClickOnASlotOfAListHoldingItsTargetTwiceRemovesThatSlotAlone) {
    Open();
    // The reader drops a repeated uid; a list restored by the history keeps one.
    TriggerTarget* gate = dynamic_cast<ITriggerTargetUnit*>(UnitOf(kGate1))->TriggerTarget();
    // SetTargets goes around the history, so the doubled list is the starting state and not a step
    // that Undo could take back.
    dynamic_cast<ITriggerSourceUnit*>(UnitOf(kButton))->TriggerSource()->SetTargets({gate, gate});
    ASSERT_EQ(Slots(kButton), (std::vector<int32_t>{kGate1, kGate1}));
    const std::string before = Saved();
    RightClick(kButtonCell);
    ClickEntry(*EntriesOf<MenuRefNode>().front());
    // A removal by target would empty the list, since both slots hold the same gate. The click has
    // to go by the slot's index.
    EXPECT_EQ(Slots(kButton), std::vector<int32_t>{kGate1});
    Click({28, 12});
    Undo();
    EXPECT_EQ(Slots(kButton), (std::vector<int32_t>{kGate1, kGate1}));
    EXPECT_EQ(Saved(), before);
}

TEST_F(UnitEditMenuTest, AGroupDeleteOfASourceAndItsTargetsIsUndoneWithEveryLink) {
    Open([](LevelData& level) {
        Record(level, kButton).refUIDs =
            std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1, kGate2});
    });
    const std::string before = Saved();
    Press({"G"});
    // The rectangle takes in the button at column 6 and the gates at columns 12 and 16. The player
    // at column 4 and the wall at column 18 stay outside, which makes the selection 3.
    Drag({5, 2}, {17, 5});
    ASSERT_EQ(loop->groupSelectTool->selectionCount(), 3);
    Press({"Delete"});
    ASSERT_EQ(UnitOf(kButton), nullptr);
    Undo();
    ASSERT_NE(UnitOf(kButton), nullptr);
    // The button's list names units deleted in the same step, so the links can be given back only
    // when the gates exist again as well. The order of the slots has to survive too.
    EXPECT_EQ(Slots(kButton), (std::vector<int32_t>{kGate1, kGate2}));
    EXPECT_EQ(Saved(), before);
    Redo();
    EXPECT_EQ(UnitOf(kButton), nullptr);
    EXPECT_EQ(UnitOf(kGate1), nullptr);
    // A second undo after the redo shows that the step can be run back and forth, and does not
    // work just once.
    Undo();
    EXPECT_EQ(Slots(kButton), (std::vector<int32_t>{kGate1, kGate2}));
}

TEST_F(UnitEditMenuTest, AToggleWithoutAKeyChangesNothing) {
    Open();
    RightClick(kButtonCell);
    const int records = EventCount("LDEvent.CommandRecordToggleButton");
    // The toggle is added to the open menu by hand, with no key under which a value could be
    // stored. Had the click stepped it, the index would be 1 and the label B.
    MenuToggleButton* keyless = Menu()->AddToggleEntry(ToggleButtonData{"", "Nothing", {"A", "B"}}, 9, 0);
    ASSERT_NE(keyless, nullptr);
    keyless->OnClick();
    EXPECT_EQ(keyless->toggleIndex, 0);
    EXPECT_EQ(TextOf(keyless->subLabel), "A");
    EXPECT_EQ(EventCount("LDEvent.CommandRecordToggleButton"), records);
}

TEST_F(UnitEditMenuTest, RefusedDropsRecordNothingAndPutTheLineBack) {
    Open([](LevelData& level) {
        Record(level, kButton).refUIDs = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{kGate1});
    });
    struct Case {
        const char* name;
        bool parent;
        Vector2Int cell;
    };
    // Between them the rows cover the grounds for a refusal: no trigger target, a target already
    // held, no unit at all, the unit itself, and a unit that takes no children.
    const Case cases[] = {
        {"a link dropped on a wall, no trigger target", false, kWallCell},
        {"a link dropped on a gate the button holds already", false, kGate1Cell},
        {"a link dropped on free cells", false, {16, 10}},
        {"a parent dropped on the unit itself", true, kWallCell},
        {"a parent dropped on a unit that takes no children", true, kDialogCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RightClick(c.parent ? kWallCell : kButtonCell);
        // The baselines are taken with the menu open, so that only the drop can make a difference.
        const int steps = Steps();
        const std::string before = Saved();
        if (c.parent)
            DragNode(*EntriesOf<ParentRefNode>().front(), c.cell);
        else
            DragNode(*EntriesOf<MenuRefNode>().back(), c.cell);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(loop->operatingState, ToolType::UnitEdit) << "the drop goes back to the menu";
        if (!c.parent) {
            // The empty node's line is back on the node itself.
            const MenuRefNode* node = EntriesOf<MenuRefNode>().back();
            // The lookup goes by the node's own key and throws if the line is gone, so a drop that
            // removed the line instead of putting it back fails here.
            const ShapeLineDesc& line = ShapeLine::instance->lineDict.at(node->lineKey());
            EXPECT_EQ(line.start, line.end);
            // The other node's target stays lit as its node lit it; what only the drag lit goes.
            EXPECT_TRUE(ShapeRect::IsShown(kGate1));
            // The expectation above does not stop the test, and at() would throw for a missing
            // key, so the colour is read only while the highlight exists.
            if (ShapeRect::IsShown(kGate1)) {
                EXPECT_EQ(ShapeRect::instance->gridDict.at(kGate1).color, ShapeRect::instance->validColor);
            }
            EXPECT_FALSE(ShapeRect::IsShown(kGate2));
        }
        Click({28, 12});
    }
}

TEST_F(UnitEditMenuTest, ALinkLetGoOverTheMenuLinksNothingUnderIt) {
    Open();
    RightClick(kButtonCell);
    MenuRefNode* node = EntriesOf<MenuRefNode>().back();
    const MenuGeneralButton* entry = EntriesOf<MenuGeneralButton>().front();
    const int steps = Steps();
    SetMouse(Centre(*node));
    StepFrames(1);
    Down();
    // The pull of 40 pixels begins the drag. The pointer then goes back over an entry, so the
    // release happens on the menu with the grid behind it.
    SetMouse(Centre(*node) + Vector2(0, 40));
    StepFrames(1);
    SetMouse(Centre(*entry));
    StepFrames(2);
    // If no drag were running, the release would link nothing for the wrong reason and the checks
    // below would prove nothing.
    ASSERT_EQ(loop->operatingState, ToolType::RefDrag);
    Up();
    StepFrames(1);
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(Slots(kButton).empty());
}

TEST_F(UnitEditMenuTest, TheCursorTakesTheRectangleOfAUnitADragMayLinkTo) {
    Open();
    RightClick(kButtonCell);
    MenuRefNode* node = EntriesOf<MenuRefNode>().back();
    SetMouse(Centre(*node));
    StepFrames(1);
    Down();
    SetMouse(Centre(*node) + Vector2(-40, 0));
    StepFrames(1);
    ASSERT_EQ(loop->operatingState, ToolType::RefDrag);
    struct Case {
        Vector2Int cell;
        std::string cursor;
    };
    // The text holds the lower left cell, the size and the state. A gate reaching from row 2 to
    // row 5 is 1x4 from (12,2), even though the pointer is at (12,4). Over a free cell or the wall
    // the cursor stays one cell and normal. The second gate has to be the last row, because the
    // release after the loop drops the link there.
    const Case cases[] = {
        {{12, 4}, "(12,2) 1x4 valid"},
        {{16, 10}, "(16,10) 1x1 normal"},
        {kWallCell, "(18,2) 1x1 normal"},
        {{16, 2}, "(16,2) 1x4 valid"},
    };
    for (const Case& c : cases) {
        Move(c.cell);
        Move(c.cell);
        // The cursor gets time to settle on its new rectangle before its text is read.
        StepSeconds(0.3);
        EXPECT_EQ(LdCursor::instance->TraceText(), c.cursor) << c.cell.x << "," << c.cell.y;
    }
    Up();
    // Free of the table: the drop itself takes the second gate.
    EXPECT_EQ(Slots(kButton), std::vector<int32_t>{kGate2});
    // The rule depends on the mode: with no drag mode a gate does not qualify, as a parent it
    // does. The wall can be given a parent but does not qualify as one.
    EXPECT_FALSE(RefDragTool::Qualifies(RefDragTool::RefDragMode::None, *UnitOf(kGate1)));
    EXPECT_TRUE(RefDragTool::Qualifies(RefDragTool::RefDragMode::Parent, *UnitOf(kGate1)));
    EXPECT_FALSE(RefDragTool::Qualifies(RefDragTool::RefDragMode::Parent, *UnitOf(kWall)));
}

TEST_F(UnitEditMenuTest, AToggleStepsAndRecordsAndAStoredValuePastItsListShowsAsANumberAndGoesToTheFirst) {
    // The value 7 is stored past the end of the toggle's list, which the menu has to accept
    // without changing it just by opening.
    Open([](LevelData& level) {
        auto& button = Record(level, kButton);
        button.intDict = std::make_shared<UnitIntDict>();
        (*button.intDict)[PlayerButtonUnit::TOGGLE_BUTTON_TYPE] = 7;
    });
    RightClick(kButtonCell);
    MenuToggleButton* type = EntriesOf<MenuToggleButton>().front();
    EXPECT_EQ(TextOf(type->subLabel), "7");
    const std::string before = Saved();
    const int steps = Steps();
    ClickEntry(*type);
    // From a value outside the list the toggle goes to index 0. It does not count on from 7.
    EXPECT_EQ(UnitOf(kButton)->GetToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE), 0);
    EXPECT_EQ(TextOf(type->subLabel), "Hold");
    EXPECT_EQ(Steps(), steps + 1);
    // The same entry is clicked again without a new right click, so the toggle has to have stayed
    // in the menu and kept its place after the first step.
    ClickEntry(*type);
    EXPECT_EQ(TextOf(EntriesOf<MenuToggleButton>().front()->subLabel), "Switch");
    EXPECT_EQ(Steps(), steps + 2);
    Click({28, 12});
    Undo();
    // The second undo has to bring back the stored 7 and not the nearest valid value, otherwise
    // the saved bytes would differ from those before the clicks.
    Undo();
    EXPECT_EQ(UnitOf(kButton)->GetToggleState(PlayerButtonUnit::TOGGLE_BUTTON_TYPE), 7);
    EXPECT_EQ(Saved(), before);
}

TEST_F(UnitEditMenuTest, ATextPropertyEntryOpensTheTextDialogAndClosesTheMenu) {
    Open();
    RightClick(kDialogCell);
    const int asked = EventCount("LDEvent.ManualShowUnitPropertyInputDialog");
    ClickEntry(*EntriesOf<MenuPropertyButton>().front());
    EXPECT_EQ(EventCount("LDEvent.ManualShowUnitPropertyInputDialog"), asked + 1);
    // The menu lets go of both its entries and its unit when it hands over to the dialog, so
    // nothing of it stays behind while the text is edited.
    EXPECT_TRUE(Menu()->layoutButtonList.empty());
    EXPECT_EQ(Menu()->selectUnit.Get(), nullptr);
}

TEST_F(UnitEditMenuTest, DeleteAndCloneEntriesActOnTheUnit) {
    Open();
    RightClick(kWallCell);
    const int units = Units();
    // The first general button is DELETE and the second CLONE, in the order the entry lists above
    // expect.
    ClickEntry(*EntriesOf<MenuGeneralButton>().front());
    EXPECT_EQ(UnitOf(kWall), nullptr);
    EXPECT_EQ(Units(), units - 1);
    EXPECT_FALSE(MenuShown());
    // The wall is gone by now, so the clone entry is tried on a gate.
    RightClick(kGate1Cell);
    const int clones = EventCount("LDEvent.CloneUnit");
    ClickEntry(*EntriesOf<MenuGeneralButton>()[1]);
    EXPECT_EQ(EventCount("LDEvent.CloneUnit"), clones + 1);
    EXPECT_EQ(loop->operatingState, ToolType::UnitClone);
}

TEST_F(UnitEditMenuTest, ThePickerListsThreeStackedUnitsAndSelectsTheOneChosen) {
    Open([](LevelData& level) {
        // A gate's cell also holds a dialog and a timer zone, each on its own layer.
        AddRecord(level, 3001, UnitType::Dialog, {{12, 4}, {12, 4}});
        AddRecord(level, 3002, UnitType::TimerZone, {{12, 4}, {12, 4}});
    });
    const std::vector<Unit*> stacked = session()->layerManager->TryGetUnits({12, 4});
    ASSERT_EQ(stacked.size(), 3u);
    // The key is scripted for the next frame, so the single step after it is the one in which
    // Shift goes down. Shift is held during the click, which asks for the picker, and is released
    // afterwards.
    ASSERT_TRUE(Keys(fmt::format("{} key down Left Shift", Time::frameCount() + 1)));
    StepFrames(1);
    Click({12, 4});
    ASSERT_TRUE(Keys(fmt::format("{} key up Left Shift", Time::frameCount() + 1)));
    StepSeconds(0.3);
    ASSERT_EQ(loop->operatingState, ToolType::UnitSelectMenu);
    const auto entries = EntriesOf<MenuPropertyButton>();
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(TextOf(entries[i]->mainLabel), UnitTypeExtensions::GetName(stacked[i]->type));
        // The list shows the first three digits of the uid: 2001 gives 200, while 3001 and 3002
        // both give 300. Here the type name is what tells the last two apart.
        EXPECT_EQ(TextOf(entries[i]->subLabel), std::to_string(stacked[i]->uid()).substr(0, 3));
    }
    const std::vector<std::string> editor = TraceOf("editor");
    EXPECT_NE(std::find(editor.begin(), editor.end(), "editor menu pick 3"), editor.end());
    // The middle entry is chosen, so a picker that simply took the first or the last unit would
    // fail.
    ClickEntry(*entries[1]);
    EXPECT_EQ(loop->operatingState, ToolType::UnitSingleSelect);
    EXPECT_EQ(loop->selectUnit.Get(), stacked[1]->GetSelectUnit());
}

TEST_F(UnitEditMenuTest, ThePickListClosedWithoutAChoiceLeavesNoPickerLookOnTheStack) {
    Open([](LevelData& level) {
        AddRecord(level, 3001, UnitType::Dialog, {{12, 4}, {12, 4}});
        AddRecord(level, 3002, UnitType::TimerZone, {{12, 4}, {12, 4}});
    });
    // Taken before the picker is used, as the look the cursor has to return to.
    const std::string away = LdCursor::instance->TraceText();
    ASSERT_TRUE(Keys(fmt::format("{} key down Left Shift", Time::frameCount() + 1)));
    StepFrames(1);
    Click({12, 4});
    ASSERT_TRUE(Keys(fmt::format("{} key up Left Shift", Time::frameCount() + 1)));
    StepSeconds(0.3);
    ASSERT_EQ(loop->operatingState, ToolType::UnitSelectMenu);
    EXPECT_NE(LdCursor::instance->TraceText().find(" pick"), std::string::npos)
        << "the picker framed the stack";
    // A click on the stack itself, away from the list, closes it without a choice.
    Click({12, 4});
    StepSeconds(0.3);
    ASSERT_EQ(loop->operatingState, ToolType::None);
    EXPECT_EQ(LdCursor::instance->TraceText().find(" pick"), std::string::npos)
        << LdCursor::instance->TraceText();
    Move({28, 12});
    StepSeconds(0.3);
    const std::string now = LdCursor::instance->TraceText();
    // The comparison starts at the closing bracket, which leaves the cell out: "(16,10) 1x1
    // normal" becomes ") 1x1 normal". The cursor may stand elsewhere, but its size and state have
    // to match.
    EXPECT_EQ(now.substr(now.find(") ")), away.substr(away.find(") ")))
        << "off the stack the cursor is one cell in the tool's colour again";
}

TEST_F(UnitEditMenuTest, ThePickerOnOneOrTwoStackedUnitsSelectsWithoutAList) {
    // The dialog is put on a cell of the second gate, which makes a stack of two there, while the
    // first gate stands alone.
    Open([](LevelData& level) { AddRecord(level, 3001, UnitType::Dialog, {{16, 4}, {16, 4}}); });
    struct Case {
        Vector2Int cell;
        size_t stacked;
    };
    for (const Case c : {Case{kGate1Cell, 1}, Case{{16, 4}, 2}}) {
        const std::vector<Unit*> units = session()->layerManager->TryGetUnits(c.cell);
        ASSERT_EQ(units.size(), c.stacked);
        // The number of list events is compared with the number before the click. It must not
        // grow, since a list is meant for larger stacks such as the three units in the picker
        // test.
        const int lists = EventCount("LDEvent.ShowSelectUnitMenu");
        ASSERT_TRUE(Keys(fmt::format("{} key down Left Shift", Time::frameCount() + 1)));
        StepFrames(1);
        Click(c.cell);
        ASSERT_TRUE(Keys(fmt::format("{} key up Left Shift", Time::frameCount() + 1)));
        StepFrames(2);
        EXPECT_EQ(EventCount("LDEvent.ShowSelectUnitMenu"), lists);
        EXPECT_EQ(loop->selectUnit.Get(), units.back()->GetSelectUnit())
            << "the second of two, the one alone";
        // Drops the selection, so the second case cannot pass on what the first one chose.
        Press({"Escape"});
    }
}

TEST_F(UnitEditMenuTest, TheGroupMenuDeletesAndClonesTheSelection) {
    Open();
    Press({"G"});
    // The rectangle from column 11 to 17 holds the two gates. The button at column 6 and the wall
    // at column 18 are outside it.
    Drag({11, 2}, {17, 5});
    ASSERT_EQ(loop->groupSelectTool->selectionCount(), 2);
    RightClick(kGate1Cell);
    ASSERT_EQ(loop->operatingState, ToolType::GroupEditMenu);
    // A group gets no toggles or link nodes, although its members may have them on their own.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"DELETE", "CLONE"}));
    const std::vector<std::string> editor = TraceOf("editor");
    EXPECT_NE(std::find(editor.begin(), editor.end(), "editor menu group 2"), editor.end());
    ClickEntry(*EntriesOf<MenuGeneralButton>()[1]);
    EXPECT_EQ(loop->operatingState, ToolType::GroupClone);
}

TEST_F(UnitEditMenuTest, NearTheRightEdgeTheListOpensToTheLeftAndNearTheTopItIsPushedDown) {
    Open();
    RightClick(kButtonCell);
    UnitEditMenu* menu = Menu();
    // With room on the right the list sits at a positive offset from its point. The sign of this
    // value is what the second half of the test expects to flip.
    const float rightward = menu->layoutGroup->anchoredPosition.x;
    EXPECT_GT(rightward, 0);
    Click({28, 12});
    // Over the button, with the pointer moved to the screen's top right corner before the release.
    Move(kButtonCell);
    SetMouseButton(1, true);
    StepFrames(1);
    // Five pixels from the right and top edges of a 1280 by 720 screen, so the list fits neither
    // to the right nor upwards.
    SetMouse({1275, 715});
    SetMouseButton(1, false);
    StepFrames(1);
    // The release away from the unit opens nothing; open it where the pointer is instead.
    menu->ShowAtMousePos();
    menu->UpdateByUnit(UnitOf(kButton));
    // The list is placed first and filled afterwards, and the layout needs frames to take its
    // final size and position before the corners are read.
    StepFrames(2);
    const ui::RectTransform* group = menu->layoutGroup.Get();
    EXPECT_LT(group->anchoredPosition.x, 0) << "to the left of the point";
    Vector2 corners[4];
    group->GetWorldCorners(corners);
    EXPECT_LE(corners[2].x, 1280.0f);
    // Half a pixel of slack allows for rounding at the top and bottom edges. Corner 2 is the top
    // right of the list and corner 0 its bottom left.
    EXPECT_LE(corners[2].y, 720.5f) << "pushed below the top";
    EXPECT_GE(corners[0].y, -0.5f);
}

TEST(UnitEditMenuTexts, TheUidDigitsOfThePickListTakeTheMagnitudeIn64Bits) {
    struct Case {
        int32_t uid;
        const char* digits;
    };
    // The magnitude of INT32_MIN is 2147483648, one more than an int32_t can hold, so negating it
    // in 32 bits would overflow. Its digits have to start with 214 like those of INT32_MAX. The
    // sign is dropped, longer numbers keep three digits, and 42 or 0 is shown whole.
    const Case cases[] = {
        {INT32_MIN, "214"}, {INT32_MAX, "214"}, {-5, "5"}, {42, "42"}, {-987654, "987"}, {0, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitEditMenu::UidDigits(c.uid), c.digits) << c.uid;
}

TEST(UnitEditMenuTexts, APropertyShowsOnOneLineEscapedAndCut) {
    struct Case {
        std::string text;
        size_t max;
        std::string shown;
    };
    // The limit counts characters of the text, not bytes, and the dots come on top of it: ten
    // letters with a limit of 4 give four letters and three dots. Three characters of three bytes
    // with a limit of 2 keep six bytes. Control characters are shown as escapes, and so is a lone
    // lead byte, which is no complete UTF-8 character.
    const Case cases[] = {
        {"plain", 10, "plain"},
        {"two\nlines\ttab\r", 40, "two\\nlines\\ttab\\r"},
        {std::string("bell\x07") + "\x7f", 40, "bell\\x07\\x7F"},
        {"abcdefghij", 4, "abcd..."},
        {"\xE7\x8C\xAB\xE7\x8C\xAB\xE7\x8C\xAB", 2, "\xE7\x8C\xAB\xE7\x8C\xAB..."},
        {"bad \xC3", 10, "bad \\xC3"},
        {"", 5, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitEditMenu::OneLine(c.text, c.max), c.shown) << c.text;
}

TEST(UnitEditMenuTexts, AToggleValueOutsideItsListShowsAsItsNumber) {
    // The list has three values, so 2 is the last valid index and both 3 and -1 fall outside it.
    // With an empty list even 0 is outside and shows as a number.
    const ToggleButtonData data{"type", "Type", {"Hold", "Switch", "Once"}};
    EXPECT_EQ(MenuToggleButton::ValueText(data, 0), "Hold");
    EXPECT_EQ(MenuToggleButton::ValueText(data, 2), "Once");
    EXPECT_EQ(MenuToggleButton::ValueText(data, 3), "3");
    EXPECT_EQ(MenuToggleButton::ValueText(data, -1), "-1");
    EXPECT_EQ(MenuToggleButton::ValueText(ToggleButtonData{}, 0), "0");
}

} // namespace
