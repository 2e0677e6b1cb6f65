// The tool loop's group tool: a rectangle selects, a drag of the selection moves it, the group edit
// menu, "Clone" and "Delete" clone or delete it.

#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/Time.h"
#include "game/services/LdInputManager.h"

// 9.
void LdToolUpdateLoop::UpdateGroupSelect() {
    GroupSelectTool* group = groupSelectTool.Get();
    // Without a group tool the whole step is skipped, `UnitEditInputUpdate` at its end included.
    if (!group)
        return;
    const LdInputManager* editor = input.Get();
    // Read once, before the release below resets the flag, so that 9.5 still moves the cursor in
    // the frame a gesture ends.
    const bool moved = WorldGrid::CursorMoved;
    // 9.1
    if (editor && operatingState == ToolType::None &&
        (Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorDoublePress()) ||
         Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorShortPress())) &&
        group->IsOnSelection(WorldGrid::CurrentPos)) {
        // Leaving here keeps the click that opens the menu from also being handled as a release or
        // press below.
        EnterGroupEditOperation();
        return;
    }
    // Release is tested before press: a frame that carries both ends the old gesture and starts no
    // new one.
    if (mainCursorUp) {
        // 9.2: the click that asked for a clone does not drop it.
        if (ignoreCursorUpFrame != engine::Time::frameCount()) {
            // An open group edit menu falls to `default`, so letting go of the button does not
            // close it.
            switch (operatingState) {
            case ToolType::GroupClone:
                group->ExitClone();
                operatingState = ToolType::None;
                break;
            case ToolType::GroupMove:
                group->ExitMove();
                operatingState = ToolType::None;
                break;
            case ToolType::GroupSelect:
                group->Exit();
                operatingState = ToolType::None;
                break;
            default:
                break;
            }
            WorldGrid::ResetCursorMoved();
            LdCursor::SetPlacementVisible(false);
            LdCursor::ResetSize();
            LdCursor::ResetBorderColor();
            // A release ends the wait for a drag: a rectangle drawn next is a rectangle.
            waitForMove = false;
        }
    } else if (mainCursorDown) {
        // 9.3
        if (operatingState == ToolType::GroupEditMenu) {
            // This press is spent on closing the menu; it starts neither a rectangle nor a wait
            // for a drag.
            ExitGroupEditOperation();
        } else if (operatingState == ToolType::None) {
            if (group->IsOnSelection(WorldGrid::CurrentPos)) {
                LdCursor::SetPlacementVisible(true);
                // The move starts only once the cursor has moved, when `CurrentPos` may be another
                // cell. Pressed at (4, 2) and dragged to (5, 2), `EnterMove` still gets (4, 2).
                pressCell_ = WorldGrid::CurrentPos;
                waitForMove = true;
            } else {
                operatingState = ToolType::GroupSelect;
                LdCursor::ResetBorderColor();
                group->Enter();
            }
        }
    } else if (mainCursorHold) {
        // 9.4
        if (waitForMove && moved) {
            // Cleared so that `EnterMove` runs once; later frames of the drag reach `HoldMove`.
            waitForMove = false;
            operatingState = ToolType::GroupMove;
            group->EnterMove(pressCell_);
        } else if (operatingState == ToolType::GroupSelect && moved) {
            LdCursor::ResetBorderColor();
            group->Hold();
        } else if (operatingState == ToolType::GroupMove && moved) {
            group->HoldMove();
            LdCursor::MoveUpdate();
        }
    }
    // 9.5
    if (operatingState == ToolType::None && moved)
        LdCursor::MoveUpdate();
    else if (operatingState == ToolType::GroupClone && moved) {
        group->CloneUpdate();
        // The clones follow the pointer with no button held: the cursor stays under it, as in a move.
        LdCursor::MoveUpdate();
    }
    // 9.6
    UnitEditInputUpdate();
}

// Works from rest or from the open group edit menu, which is closed first; during any other
// operation the request is dropped.
void LdToolUpdateLoop::CheckGroupClone() {
    GroupSelectTool* group = groupSelectTool.Get();
    if (!group || activedTool != ToolType::GroupSelect || !group->HaveSelection())
        return;
    if (operatingState == ToolType::GroupEditMenu)
        ExitGroupEditOperation();
    else if (operatingState != ToolType::None)
        return;
    // The state changes only after the tool has accepted, so a refusal leaves no clone mode
    // without clones.
    if (!group->EnterClone())
        return;
    operatingState = ToolType::GroupClone;
    LdCursor::SetPlacementVisible(true);
    // Holds for this frame alone: asked for in frame 120, a release in frame 120 is ignored and
    // one in frame 121 drops the clones.
    ignoreCursorUpFrame = engine::Time::frameCount();
}

// Accepted under the same conditions as a clone, so units are not deleted in the middle of a move
// or a rectangle.
void LdToolUpdateLoop::CheckGroupDelete() {
    GroupSelectTool* group = groupSelectTool.Get();
    if (!group || activedTool != ToolType::GroupSelect || !group->HaveSelection())
        return;
    if (operatingState == ToolType::GroupEditMenu)
        ExitGroupEditOperation();
    else if (operatingState != ToolType::None)
        return;
    group->DeleteSelection();
}

void LdToolUpdateLoop::EnterGroupEditOperation() {
    // The opening click may have set `waitForMove`, and its release branch is skipped. Left set,
    // the next drag would become a move despite the menu, since 9.4 tests it before the state.
    waitForSingleSelect = waitForMove = false;
    operatingState = ToolType::GroupEditMenu;
    GameUtil::Dispatch(this, LDEvent::EnterEditGroup);
}

// Only the state is set here; `EnterGroupEditOperation` sends the event. Off the selection,
// nothing changes.
void LdToolUpdateLoop::CheckPrepareGroupEditOperation() {
    if (const GroupSelectTool* group = groupSelectTool.Get();
        group && group->IsOnSelection(WorldGrid::CurrentPos))
        operatingState = ToolType::GroupEditMenu;
}
