// The map designer's three menus of the unit edit menu: a node's (or its group's), the board's and
// the special-tag menu, and the events their entries send to the map designer.

#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdLevelData.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "engine/core/PlayTrace.h"

#include <fmt/format.h>

namespace {

// A scene's text in its entry: one line, as long as the unit menu's property lines.
constexpr size_t kSubLabelChars = 28;

// Level and BranchLevel share the branch label, and a type without a case of its own reads as
// blank, so an entry gets a label for whatever Type() returns.
const char* NodeTypeLabel(const MdLevelData& node) {
    switch (node.Type()) {
    case MdNodeType::Start:
        return UnitEditMenu::MD_UNIT_START;
    case MdNodeType::Scene:
        return UnitEditMenu::MD_UNIT_TARGET_SCENE;
    case MdNodeType::MainLevel:
        return UnitEditMenu::MD_UNIT_TYPE_MAIN;
    case MdNodeType::Level:
    case MdNodeType::BranchLevel:
        return UnitEditMenu::MD_UNIT_TYPE_BRANCH;
    default:
        return UnitEditMenu::MD_UNIT_BLANK;
    }
}

// Values other than the two named ones read as none. NextExtraType has the same fallback: a click
// on such a value sends None first, then the normal cycle goes on.
const char* ExtraTypeLabel(MdExtraType extra) {
    switch (extra) {
    case MdExtraType::HiddenBranch:
        return UnitEditMenu::MD_UNIT_EXTRA_HIDDEN_BRANCH;
    case MdExtraType::Unlockable:
        return UnitEditMenu::MD_UNIT_EXTRA_HIDDEN_UNLOCKABLE;
    default:
        return UnitEditMenu::MD_UNIT_EXTRA_NONE;
    }
}

// Only the trace uses this name. A value the enum table has no name for is written as its number,
// so a stored 99 without a name is traced as 99 and not as an empty word.
std::string NodeTypeName(MdNodeType type) {
    const std::string_view name = EnumInfoOf(type).NameOf(static_cast<int32_t>(type));
    return name.empty() ? std::to_string(static_cast<int32_t>(type)) : std::string(name);
}

} // namespace

// The group flag only means something together with the held node, so the two are reset together.
void UnitEditMenu::ForgetMdUnit() {
    selectedMdUnit = nullptr;
    inGroupMode = false;
}

// There are two separate cycles: Blank to Start to Scene and back to Blank, and MainLevel swapping
// with BranchLevel. Types without a case of their own go to Blank. A new type needs a case here
// and in NodeTypeLabel, or the toggle will drop it to Blank on the first click.
MdNodeType UnitEditMenu::NextNodeType(MdNodeType type) {
    switch (type) {
    case MdNodeType::Blank:
        return MdNodeType::Start;
    case MdNodeType::Start:
        return MdNodeType::Scene;
    case MdNodeType::MainLevel:
        return MdNodeType::BranchLevel;
    case MdNodeType::BranchLevel:
        return MdNodeType::MainLevel;
    default:
        return MdNodeType::Blank;
    }
}

// The cycle is None, Unlockable, HiddenBranch and None again, so three clicks come back to the
// start.
MdExtraType UnitEditMenu::NextExtraType(MdExtraType extra) {
    switch (extra) {
    case MdExtraType::None:
        return MdExtraType::Unlockable;
    case MdExtraType::Unlockable:
        return MdExtraType::HiddenBranch;
    default:
        return MdExtraType::None;
    }
}

// The figure has two texts: this one is shown on the tag menu's entry, and SpecialTagWrite's is
// what AssignSpecialTag carries. A change to one format leaves the other as it is.
std::string UnitEditMenu::SpecialTagShow(int figure) {
    return fmt::format(TAG_SHOW_FORMAT, figure);
}

std::string UnitEditMenu::SpecialTagWrite(int figure) {
    return fmt::format(TAG_WRITE_FORMAT, figure);
}

// ---- Builders

void UnitEditMenu::ShowMdUnitMenu(MdUnit* mdUnit, bool inGroup) {
    Init();
    Clear(true);
    // The node and the group flag are set after Clear, so nothing Clear resets can take them away
    // from the entries built below.
    selectedMdUnit = mdUnit;
    inGroupMode = inGroup;
    const MdLevelData* node = mdUnit ? mdUnit->data() : nullptr;
    // Without a node or its record the menu stays cleared: no entry is added, the position is not
    // updated and nothing is traced.
    if (!node)
        return;
    const engine::Ref<UnitEditMenu> self(this);
    // Each entry calls its action on the menu, which may be gone by the click.
    const auto call = [self](void (UnitEditMenu::*action)()) {
        return [self, action] {
            if (UnitEditMenu* menu = self.Get())
                (menu->*action)();
        };
    };
    // Unknown stored types read as a blank node, so the menu shows what the board draws.
    const MdNodeType type = node->Type();
    // The group case is tested first, so a group gets the same entries whatever kind of node is
    // held. The held node then stands for the group: its type picks the toggle's label, and it is
    // the node sent with each event.
    if (inGroup) {
        AddGeneralEntry(true, MD_UNIT_DELETE, false, call(&UnitEditMenu::OnMdDeleteUnit));
        AddGeneralEntry(true, MD_UNIT_DELETE_LINE, false, call(&UnitEditMenu::OnMdDeleteLines));
        AddToggleEntry(MD_UNIT_TYPE, type == MdNodeType::MainLevel ? MD_UNIT_TYPE_MAIN : MD_UNIT_TYPE_BRANCH,
                       call(&UnitEditMenu::OnMdToggleNodeType));
        AddGeneralEntry(false, MD_UNIT_SP_TAG, false, call(&UnitEditMenu::ShowTagMenu));
        AddGeneralEntry(false, MD_UNIT_MERGE_LEVELS, true, call(&UnitEditMenu::OnMdMerge));
        AddGeneralEntry(false, MD_UNIT_FLAT_X, true, call(&UnitEditMenu::OnMdFlatX));
        AddGeneralEntry(false, MD_UNIT_FLAT_Y, true, call(&UnitEditMenu::OnMdFlatY));
        AddGeneralEntry(false, MD_UNIT_SNAP_GRID, true, call(&UnitEditMenu::OnMdSnapGrid));
    } else if (node->IsLevelNode()) {
        AddGeneralEntry(false, MD_UNIT_PLAY, true, call(&UnitEditMenu::OnMdPlay));
        AddGeneralEntry(false, MD_UNIT_EDIT, true, call(&UnitEditMenu::OnMdEdit));
        AddGeneralEntry(false, MD_UNIT_RENAME, false, call(&UnitEditMenu::OnMdRenameLevel));
        AddGeneralEntry(false, MD_UNIT_COPY, false, call(&UnitEditMenu::OnMdCopyUnit));
        AddGeneralEntry(false, MD_UNIT_SNAPSHOT, false, call(&UnitEditMenu::OnMdSnapshot));
        AddGeneralEntry(false, MD_UNIT_SP_TAG, false, call(&UnitEditMenu::ShowTagMenu));
        AddGeneralEntry(true, MD_UNIT_DELETE, false, call(&UnitEditMenu::OnMdDeleteUnit));
        // Only MainLevel shows as main; another level type shows as branch, which matches
        // NodeTypeLabel.
        AddToggleEntry(MD_UNIT_TYPE, type == MdNodeType::MainLevel ? MD_UNIT_TYPE_MAIN : MD_UNIT_TYPE_BRANCH,
                       call(&UnitEditMenu::OnMdToggleNodeType));
        AddToggleEntry(MD_UNIT_EXTRA, ExtraTypeLabel(node->Extra()),
                       call(&UnitEditMenu::OnMdToggleExtraType));
        AddGeneralEntry(true, MD_UNIT_DELETE_LINE, false, call(&UnitEditMenu::OnMdDeleteLines));
    } else if (node->IsNoteNode()) {
        // The stored nodeType is compared here, not Type(). A note node whose stored type is not
        // Note is labelled as a plot.
        AddToggleEntry(MD_UNIT_NOTE_TYPE,
                       node->nodeType == MdNodeType::Note ? MD_UNIT_NOTE_TYPE_NOTE : MD_UNIT_NOTE_TYPE_PLOT,
                       call(&UnitEditMenu::OnMdEditNoteType));
        AddGeneralEntry(false, MD_UNIT_EDIT, false, call(&UnitEditMenu::OnMdEditNote));
        AddGeneralEntry(true, MD_UNIT_DELETE, false, call(&UnitEditMenu::OnMdDeleteUnit));
        AddGeneralEntry(true, MD_UNIT_DELETE_LINE, false, call(&UnitEditMenu::OnMdDeleteLines));
    } else {
        AddGeneralEntry(true, MD_UNIT_DELETE, false, call(&UnitEditMenu::OnMdDeleteUnit));
        AddToggleEntry(MD_UNIT_TYPE, NodeTypeLabel(*node), call(&UnitEditMenu::OnMdToggleNodeType));
        // Only a scene has a text to edit. A missing description gives an empty line. The property
        // entry's callback takes an int, which `call` does not provide, so the lambda is written
        // out and ignores the number.
        if (type == MdNodeType::Scene)
            AddPropertyEntry(MD_UNIT_EDIT, OneLine(node->description.value_or(""), kSubLabelChars), 0,
                             [self](int) {
                                 if (UnitEditMenu* menu = self.Get())
                                     menu->OnMdEditScene();
                             });
    }
    // The position is updated once all the entries are in. ShowTagMenu leaves this step out on
    // purpose, to stay where the node's menu was.
    UpdateMenuPos();
    // A group is traced by its entry count alone. A single node adds its quoted name and its
    // stored type, so the trace can name a type that the menu itself shows as blank.
    if (inGroup)
        TraceBuilt(fmt::format("menu node group {}", layoutButtonList.size()));
    else
        TraceBuilt(fmt::format("menu node {} {} {}", engine::PlayTrace::Quote(node->levelName),
                               NodeTypeName(node->nodeType), layoutButtonList.size()));
}

// No node is set here, and none is needed: the three entries send events that carry no node.
void UnitEditMenu::ShowMdBoardMenu() {
    Init();
    Clear(true);
    const engine::Ref<UnitEditMenu> self(this);
    const auto call = [self](void (UnitEditMenu::*action)()) {
        return [self, action] {
            if (UnitEditMenu* menu = self.Get())
                (menu->*action)();
        };
    };
    AddGeneralEntry(false, MD_UNIT_NEW_BLANK_UNIT, false, call(&UnitEditMenu::OnMdCreateBlank));
    AddGeneralEntry(false, MD_UNIT_NEW_NOTE_UNIT, false, call(&UnitEditMenu::OnMdCreateNote));
    AddGeneralEntry(false, MD_UNIT_NEW_LEVEL, false, call(&UnitEditMenu::OnMdCreateNewLevel));
    UpdateMenuPos();
    TraceBuilt(fmt::format("menu board {}", layoutButtonList.size()));
}

void UnitEditMenu::ShowTagMenu() {
    // The node and the group flag are copied before Init and Clear and put back after them.
    // OnMdAssignSpTag needs the node, and would do nothing if the rebuild had dropped it.
    const engine::Ref<MdUnit> node = selectedMdUnit;
    const bool group = inGroupMode;
    Init();
    Clear(true);
    selectedMdUnit = node;
    inGroupMode = group;
    const engine::Ref<UnitEditMenu> self(this);
    // The written form of the tag is made while the entry is built and kept by value in its
    // callback, so a click does not depend on the list of figures any more.
    for (const int figure : specialTagsFigureList)
        AddGeneralEntry(false, SpecialTagShow(figure), false, [self, tag = SpecialTagWrite(figure)] {
            if (UnitEditMenu* menu = self.Get())
                menu->OnMdAssignSpTag(tag);
        });
    // Where the node's menu stood: the tags take its place.
    TraceBuilt(fmt::format("menu tag {}", layoutButtonList.size()));
}

// ---- Entry actions

namespace {

// The event with the held node (none when it is gone); the menu closes.
void SendAndClose(UnitEditMenu& menu, MDEvent event, bool needsNode) {
    // If the event needs a node and the node is gone, nothing is sent and the menu stays open.
    // Otherwise the node is fetched before the menu closes, and the event goes out first, so
    // closing may let go of the node without harm to the event.
    MdUnit* node = menu.selectedMdUnit.Get();
    if (needsNode && !node)
        return;
    GameUtil::Dispatch(&menu, event, node);
    menu.CloseMdMenu();
}

} // namespace

void UnitEditMenu::CloseMdMenu() {
    Exit(true);
    // Nothing hides the map designer's menu otherwise, and its background would stay on the board
    // without entries; the next menu shows it again.
    gameObject()->SetActive(false);
}

void UnitEditMenu::OnMdDeleteUnit() {
    // Delete, copy and delete lines are sent even when the held node is gone, so a receiver of
    // these three events has to be ready for a null node.
    SendAndClose(*this, MDEvent::DeleteUnit, false);
}
void UnitEditMenu::OnMdCopyUnit() {
    SendAndClose(*this, MDEvent::CopyUnit, false);
}
void UnitEditMenu::OnMdDeleteLines() {
    SendAndClose(*this, MDEvent::DeleteLines, false);
}
void UnitEditMenu::OnMdMerge() {
    // From here on the events act on the node itself, so a click after the node has gone sends
    // nothing.
    SendAndClose(*this, MDEvent::MergeLevels, true);
}
void UnitEditMenu::OnMdFlatX() {
    SendAndClose(*this, MDEvent::FlatX, true);
}
void UnitEditMenu::OnMdFlatY() {
    SendAndClose(*this, MDEvent::FlatY, true);
}
void UnitEditMenu::OnMdSnapGrid() {
    SendAndClose(*this, MDEvent::SnapToGrid, true);
}
void UnitEditMenu::OnMdPlay() {
    SendAndClose(*this, MDEvent::PlayLevel, true);
}
void UnitEditMenu::OnMdEdit() {
    SendAndClose(*this, MDEvent::EditLevel, true);
}
// The controller takes the node object and reads its record from it.
void UnitEditMenu::OnMdSnapshot() {
    SendAndClose(*this, MDEvent::SnapshotLevel, true);
}
void UnitEditMenu::OnMdRenameLevel() {
    SendAndClose(*this, MDEvent::RenameUnit, true);
}
void UnitEditMenu::OnMdEditScene() {
    SendAndClose(*this, MDEvent::EditScene, true);
}
void UnitEditMenu::OnMdEditNote() {
    SendAndClose(*this, MDEvent::EditNote, true);
}
void UnitEditMenu::OnMdEditNoteType() {
    SendAndClose(*this, MDEvent::EditNoteType, true);
}

void UnitEditMenu::OnMdCreateBlank() {
    // The create events skip SendAndClose because there is no node to pass, but keep its order of
    // sending first and closing after.
    GameUtil::Dispatch(this, MDEvent::CreateBlankUnit);
    CloseMdMenu();
}
void UnitEditMenu::OnMdCreateNote() {
    GameUtil::Dispatch(this, MDEvent::CreateNoteUnit);
    CloseMdMenu();
}
void UnitEditMenu::OnMdCreateNewLevel() {
    GameUtil::Dispatch(this, MDEvent::CreateLevel);
    CloseMdMenu();
}

void UnitEditMenu::OnMdAssignSpTag(const std::string& tag) {
    MdUnit* node = selectedMdUnit.Get();
    if (!node)
        return;
    // `tag` refers to the string kept in the clicked entry's callback, so it is used before
    // CloseMdMenu and must not be read after it.
    GameUtil::Dispatch(this, MDEvent::AssignSpecialTag, node, tag);
    CloseMdMenu();
}

// The toggles stay open on the same node and show the value they set; without a held node there is
// no value to step from.
void UnitEditMenu::OnMdToggleExtraType() {
    MdUnit* node = selectedMdUnit.Get();
    if (!node || !node->data())
        return;
    // The flag is copied before the event goes out, so the menu is rebuilt in the same mode even
    // if a receiver changes it.
    const bool group = inGroupMode;
    GameUtil::Dispatch(this, MDEvent::SetUnitExtraType, node, NextExtraType(node->data()->Extra()));
    ShowMdUnitMenu(node, group);
}

void UnitEditMenu::OnMdToggleNodeType() {
    MdUnit* node = selectedMdUnit.Get();
    if (!node || !node->data())
        return;
    const bool group = inGroupMode;
    // The step starts from Type(), the same reading the label uses, so a click moves on from what
    // the menu shows. A MainLevel node sends BranchLevel. The rebuild then reads the record again
    // instead of trusting the value that was sent.
    GameUtil::Dispatch(this, MDEvent::SetUnitNodeType, node, NextNodeType(node->data()->Type()));
    ShowMdUnitMenu(node, group);
}
