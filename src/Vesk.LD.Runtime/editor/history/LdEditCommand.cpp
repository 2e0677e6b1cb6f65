/*
 * Replays recorded edits in either direction by handing stored values to the manager that owns the
 * history. In the commands for a changed value, Excute passes the value from after the edit and
 * Undo the one from before, so both directions share one applier in the manager; creation and
 * deletion are each other's inverse. The commands never touch a unit themselves: the manager looks
 * it up by uid at the moment of replay. Notify then reports the step unless the command was
 * silenced as part of a larger one.
 */
#include "Vesk.LD.Runtime/editor/history/LdEditCommand.h"

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/UnitType.h"

#include <fmt/format.h>

namespace {

std::string CellText(engine::Vector2Int cell) {
    return fmt::format("({}, {})", cell.x, cell.y);
}

} // namespace

// uid and parentUid are carried over by hand as well as calling Copy, because replay depends on
// both: the uid lets later commands find the remade unit, and parentUid tells
// ExcuteInstantiateUnit where to hang it.
UnitData OwnCopy(const UnitData& source) {
    UnitData copy;
    copy.uid = source.uid;
    copy.parentUid = source.parentUid;
    copy.Copy(source);
    return copy;
}

void LdEditCommand::Notify(const std::string& text) const {
    if (showNotification)
        TextNotification::Show(text);
}

void LdEditCommandBatch::Excute() {
    for (const auto& command : commands)
        command->Excute();
}

// The order matters for a recorded delete, whose link commands come first and whose delete comes
// last. Going backwards makes the unit again before its links are restored; the other way round,
// the links would look up a uid that does not exist yet.
void LdEditCommandBatch::Undo() {
    for (auto command = commands.rbegin(); command != commands.rend(); ++command)
        (*command)->Undo();
}

void LdEditCommandInstantiate::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteInstantiateUnit(unitData);
    Notify("Redo create");
}

void LdEditCommandInstantiate::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteDeleteUnit(unitData.uid);
    Notify("Undo create");
}

void LdEditCommandDelete::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteDeleteUnit(unitData.uid);
    // The name comes from the stored record, since the unit itself is already gone here.
    Notify(fmt::format("Redo Delete {}", UnitTypeExtensions::GetName(unitData.type)));
}

void LdEditCommandDelete::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteInstantiateUnit(unitData);
    Notify(fmt::format("Undo Delete {}", UnitTypeExtensions::GetName(unitData.type)));
}

void LdEditCommandGridRectChange::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteGridRectChanged(uid, newRect);
    Notify("Redo resize");
}

void LdEditCommandGridRectChange::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteGridRectChanged(uid, oldRect);
    Notify("Undo resize");
}

void LdEditCommandPosChange::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcutePosChanged(uid, newPos, dataOnly);
    Notify("Redo move: " + CellText(newPos));
}

void LdEditCommandPosChange::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcutePosChanged(uid, oldPos, dataOnly);
    Notify("Undo move: " + CellText(oldPos));
}

// Replay uses the whole list only; index, oldTarget and newTarget are not read here.
void LdEditCommandRefDrag::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteRefDrag(uid, newList);
    Notify("Redo assign target");
}

void LdEditCommandRefDrag::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteRefDrag(uid, oldList);
    Notify("Undo assign target");
}

void LdEditCommandParentRefDrag::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteParentRefDrag(uid, newTarget);
    Notify("Redo assign parent");
}

void LdEditCommandParentRefDrag::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteParentRefDrag(uid, oldTarget);
    Notify("Undo assign parent");
}

void LdEditCommandToggleButton::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteToggleButton(uid, toggleKey, newIndex);
    Notify("Redo toggle " + toggleKey);
}

void LdEditCommandToggleButton::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteToggleButton(uid, toggleKey, oldIndex);
    Notify("Undo toggle " + toggleKey);
}

void LdEditCommandMoveSplineHead::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteMoveSplineHead(uid, newList);
    Notify("Redo move tube head");
}

void LdEditCommandMoveSplineHead::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteMoveSplineHead(uid, orgList);
    Notify("Undo move tube head");
}

void LdEditCommandVector3DataChange::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteVector3Data(uid, newData);
    Notify("Redo vector3 data");
}

void LdEditCommandVector3DataChange::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcuteVector3Data(uid, oldData);
    Notify("Undo vector3 data");
}

// The last argument has three states: a null pointer leaves the unit's texts alone, a pointer to
// an empty shared_ptr removes its text record, and a pointer to a filled one replaces it.
void LdEditCommandPropertyDataChange::Excute() {
    if (LdEditCommandManager* history = manager())
        history->ExcutePropertyData(uid, key, newData, textsKnown ? &newTexts : nullptr);
    Notify("Redo property data");
}

void LdEditCommandPropertyDataChange::Undo() {
    if (LdEditCommandManager* history = manager())
        history->ExcutePropertyData(uid, key, oldData, textsKnown ? &oldTexts : nullptr);
    Notify("Undo property data");
}
