// The tool loop's gestures on the grid: the creating tools' frame and hover feedback, the eraser, the
// secondary cursor, and the operations on one unit (selection with its edges and dummy, editing,
// cloning, deleting, the palette drag).

#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/tools/GroupSelectTool.h"
#include "Vesk.LD.Runtime/editor/tools/LdResizeCursor.h"
#include "Vesk.LD.Runtime/editor/tools/RefDragTool.h"
#include "Vesk.LD.Runtime/editor/tools/SplineEditTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitDeleteTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitMoveTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitPaintTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitPlaceTool.h"
#include "Vesk.LD.Runtime/editor/tools/UnitResizeTool.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitMenuData.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/services/LdInputManager.h"

#include <cmath>
#include <fmt/format.h>

// Runs the editing gestures as a state machine: activedTool is the chosen tool, operatingState the
// gesture now running. UpdateUnitCreate is the frame step for the creating tools. It settles
// history changes, reads the main cursor's press, release or hold, then the secondary cursor, and
// last updates hover feedback for whatever state results. The gestures share selectUnit,
// dummyUnit, hoverUnit and the list of units lit as collisions. A gesture entered on press has to
// end through its release path or CancelGesture, which take off the collision highlight before
// selectUnit is cleared.
Unit* LdToolUpdateLoop::UnitUnderCursor() const {
    const LayerGridManager* layers = layerManager.Get();
    Unit* unit = nullptr;
    return layers && layers->TryGetUnit(selectLayerMask, unit) ? unit : nullptr;
}

// Asks about the selected unit itself, so unlike UnitUnderCursor the answer does not depend on
// selectLayerMask or on which unit the layers would return for this cell.
bool LdToolUpdateLoop::cursorOnSelectUnit() const {
    LayerGridManager* layers = layerManager.Get();
    const Unit* unit = selectUnit.Get();
    return layers && unit && layers->IsUnitAtPos(WorldGrid::CurrentPos, *unit);
}

// True only in the frame in which OnCloneUnit ran. The release branch uses it to keep the clone
// when a main cursor release is reported in that same frame.
bool LdToolUpdateLoop::justEnterCloneMode() const {
    return enterCloneFrameCount == engine::Time::frameCount();
}

// 4.
void LdToolUpdateLoop::UpdateUnitCreate() {
    const LdInputManager* editor = input.Get();
    // Set by OnUndoRedoCommand and handled here before any input is read, so that this frame's
    // press does not act on a selected unit the history has just removed or resized. The flag is
    // cleared first, which gives one refresh per request.
    if (refreshSelection_) {
        refreshSelection_ = false;
        RefreshSelectionAfterHistory();
    }
    // 4.1
    if (editor) {
        const Unit* selected = selectUnit.Get();
        // A double press on the selected unit opens editing. Returning at once matters: the same
        // press would otherwise reach OnSingleSelectCursorDown, which would start a resize or a
        // move.
        if (Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorDoublePress()) &&
            operatingState == ToolType::UnitSingleSelect && selected && UnitUnderCursor() == selected) {
            EnterEditOperation(selectUnit.Get());
            return;
        }
        // The state is still None here because a press on a unit only sets selectUnit and the two
        // wait flags. A short press therefore opens editing directly, and the return keeps the
        // release branch from making a single selection out of the same click.
        if (Fresh(LdInputManager::MAIN_CURSOR, editor->MainCursorShortPress()) &&
            operatingState == ToolType::None && selected && UnitUnderCursor() == selected) {
            EnterEditOperation(selectUnit.Get());
            return;
        }
    }
    // At most one of the three branches runs in a frame, with press before release before hold.
    // The hold flag may be set together with the other two, so it counts as a hold only when
    // neither of them is set.
    if (mainCursorDown) {
        // 4.2
        hoverState = justHoverState = HoverState::None;
        switch (operatingState) {
        case ToolType::UnitSingleSelect:
            OnSingleSelectCursorDown();
            break;
        case ToolType::UnitEdit:
            ExitEditOperation();
            break;
        case ToolType::None:
            // A unit under the cursor takes precedence over the active tool: a press on it selects
            // or drags that unit, and only a press on an empty cell starts placing, painting or
            // drawing a spline.
            if (Unit* unit = UnitUnderCursor()) {
                if (Unit* hovered = hoverUnit.Get())
                    hovered->SetHoverHighLight(false);
                hoverUnit = nullptr;
                selectUnit = unit;
                // A spline head starts its drag on the press itself, without the wait flags, so
                // releasing it does not lead to a single selection. Without a spline tool the head
                // is treated like any other unit.
                if (auto* head = dynamic_cast<SplineHeadUnit*>(unit);
                    head && unit->type == UnitType::SplineHead && splineEditTool) {
                    operatingState = ToolType::SplineEdit;
                    splineEditTool->EnterMoveHead(head);
                } else {
                    // The press is still undecided: movement turns it into a move, a release
                    // without movement into a selection. The cell is kept because the cursor may
                    // already be in another one when the move starts, and the move has to be
                    // measured from where the unit was grabbed.
                    pressCell_ = WorldGrid::CurrentPos;
                    waitForSingleSelect = waitForMove = true;
                }
            } else if (activedTool == ToolType::SplineEdit) {
                operatingState = ToolType::SplineEdit;
                if (SplineEditTool* spline = splineEditTool.Get())
                    spline->Enter(selectUnitType);
            } else if (activedTool == ToolType::UnitPlace) {
                operatingState = ToolType::UnitPlace;
                if (UnitPlaceTool* place = placeTool.Get())
                    place->Hover();
                SetCollisionHighlight(selectUnitType, true);
            } else if (activedTool == ToolType::UnitPaint) {
                operatingState = ToolType::UnitPaint;
                if (UnitPaintTool* paint = unitPaintTool.Get())
                    paint->Enter();
                SetCollisionHighlight(selectUnitType, true);
            }
            break;
        default:
            break;
        }
    } else if (mainCursorUp) {
        // 4.3
        switch (operatingState) {
        case ToolType::None:
            // The flag is still set only if no move started during the hold, so this is a plain
            // click. Both flags are then cleared in any case, also when EnterSingleSelectOperation
            // found no unit.
            if (waitForSingleSelect)
                EnterSingleSelectOperation();
            waitForSingleSelect = waitForMove = false;
            break;
        case ToolType::UnitMove: {
            operatingState = ToolType::None;
            Unit* moved = selectUnit.Get();
            if (UnitMoveTool* move = moveTool.Get())
                move->Exit();
            if (moved)
                SetCollisionHighlight(moved->type, false);
            // RebuildDummy takes the new dummy from selectUnit, so it has to run before the
            // selection is cleared.
            RebuildDummy();
            selectUnit = nullptr;
            break;
        }
        case ToolType::UnitClone: {
            // The state stays UnitClone, so the clone keeps following the cursor and a later
            // release drops it.
            if (justEnterCloneMode())
                break;
            operatingState = ToolType::None;
            Unit* clone = selectUnit.Get();
            const UnitType cloned = clone ? clone->type : selectUnitType;
            if (UnitMoveTool* move = moveTool.Get())
                move->ExitClone();
            SetCollisionHighlight(cloned, false);
            selectUnit = nullptr;
            break;
        }
        case ToolType::UnitMoveDummy:
            ExitUnitMoveDummy();
            break;
        case ToolType::UnitResize: {
            operatingState = ToolType::UnitSingleSelect;
            if (UnitResizeTool* resize = resizeTool.Get())
                resize->Exit();
            if (Unit* unit = selectUnit.Get()) {
                // The highlight is taken off first, then the unit is selected again. The corners
                // used by the edge test are cached, so they must be computed anew for the new
                // size, and a dummy, if there was one, is replaced.
                SetCollisionHighlight(unit->type, false);
                SingleSelectUnit(unit);
                CacheSelectUnitGridPos();
                RebuildDummy();
            }
            break;
        }
        case ToolType::SplineEdit:
            // The two states differ when a head was grabbed while another tool was active. Then no
            // configuration is applied and no cursor selection made, and the spline tool only ends
            // its drag.
            if (operatingState == activedTool)
                if (SplineEditTool* spline = splineEditTool.Get()) {
                    spline->UseConfig(selectUnitType);
                    spline->CursorSelect();
                }
            if (SplineEditTool* spline = splineEditTool.Get())
                spline->Exit();
            OnSplineEditCursorUp();
            break;
        case ToolType::SingleSplineEdit:
            if (SplineEditTool* spline = splineEditTool.Get())
                spline->Exit();
            // This drag began from a single selection, so it returns there and keeps selectUnit,
            // while OnSplineEditCursorUp clears it.
            operatingState = ToolType::UnitSingleSelect;
            SingleSelectUnit(selectUnit.Get());
            break;
        case ToolType::UnitPaint:
            operatingState = ToolType::None;
            if (UnitPaintTool* paint = unitPaintTool.Get())
                paint->Exit();
            SetCollisionHighlight(selectUnitType, false);
            break;
        case ToolType::UnitPlace:
            operatingState = ToolType::None;
            if (UnitPlaceTool* place = placeTool.Get())
                place->Exit();
            SetCollisionHighlight(selectUnitType, false);
            break;
        case ToolType::UnitPick:
            OnUnitPickCursorUp();
            break;
        case ToolType::UnitSelectMenu:
            ExitUnitSelectMenu();
            break;
        default:
            break;
        }
    } else if (mainCursorHold) {
        // 4.4
        const bool moved = WorldGrid::CursorMoved;
        switch (operatingState) {
        case ToolType::None:
            // First movement after the press: both flags are dropped so that the release no longer
            // selects, and the move starts from pressCell_. If selectUnit has become empty
            // meanwhile, the state stays None and the rest of the hold does nothing.
            if (moved && waitForMove) {
                waitForMove = false;
                waitForSingleSelect = false;
                if (Unit* unit = selectUnit.Get()) {
                    operatingState = ToolType::UnitMove;
                    if (UnitMoveTool* move = moveTool.Get())
                        move->Enter(unit, pressCell_);
                    SetCollisionHighlight(unit->type, true);
                }
            } else if (moved && waitForSingleSelect) {
                waitForSingleSelect = false;
                if (const Unit* unit = selectUnit.Get())
                    SetCollisionHighlight(unit->type, true);
            }
            break;
        // Moves are carried on after this chain, where a change of the align button counts as well
        // as cursor movement.
        case ToolType::UnitMove:
        case ToolType::UnitMoveDummy:
            break;
        case ToolType::UnitResize:
            if (moved)
                if (UnitResizeTool* resize = resizeTool.Get()) {
                    // The align button is read only when the cursor has moved, so pressing or
                    // releasing it with a still cursor shows its effect on the next movement. It
                    // must be set before Hold, which does the step.
                    resize->MirrorResize = editor && editor->MoveAlignButton();
                    resize->Hold();
                }
            break;
        case ToolType::SplineEdit:
        case ToolType::SingleSplineEdit:
            if (SplineEditTool* spline = splineEditTool.Get())
                spline->Hold();
            break;
        case ToolType::UnitPlace:
            if (moved) {
                if (UnitPlaceTool* place = placeTool.Get())
                    place->Hover();
                waitForSingleSelect = false;
            }
            break;
        case ToolType::UnitPaint:
            if (UnitPaintTool* paint = unitPaintTool.Get())
                paint->Hold();
            break;
        case ToolType::RefDrag:
            if (moved)
                if (RefDragTool* drag = refDragTool.Get())
                    drag->Hold();
            break;
        default:
            break;
        }
    }
    // A held move is updated on movement, and also when the align button goes down or up, so that
    // the unit follows the new mode even if the cursor rests. MoveAlign has to be set before Hold.
    // Frames with a press or release are left to the branches above.
    if (mainCursorHold && !mainCursorDown && !mainCursorUp &&
        (operatingState == ToolType::UnitMove || operatingState == ToolType::UnitMoveDummy)) {
        if (UnitMoveTool* move = moveTool.Get())
            if (WorldGrid::CursorMoved ||
                (editor && (editor->MoveAlignButtonDown() || editor->MoveAlignButtonUp()))) {
                move->MoveAlign = editor && editor->MoveAlignButton();
                move->Hold();
            }
    }
    // 4.5
    UnitEditInputUpdate();
    // The state is read again because the main cursor branches and the secondary cursor may both
    // have changed it. A move released in this frame, for example, is already None here and gets
    // hover feedback if the cursor moved.
    switch (operatingState) {
    case ToolType::None:
        if (WorldGrid::CursorMoved)
            CursorHoverPreUpdate();
        break;
    case ToolType::UnitSingleSelect:
        UnitSingleSelectUpdate();
        break;
    // A clone follows the cursor with no button held, so it is moved here and not in the hold
    // branch.
    case ToolType::UnitClone:
        if (UnitMoveTool* move = moveTool.Get())
            if (WorldGrid::CursorMoved ||
                (editor && (editor->MoveAlignButtonDown() || editor->MoveAlignButtonUp()))) {
                move->MoveAlign = editor && editor->MoveAlignButton();
                move->Hold();
            }
        break;
    case ToolType::UnitPick:
        CursorHoverPreUpdate();
        break;
    default:
        break;
    }
}

// 5.
void LdToolUpdateLoop::EnterHoverState(HoverState state) {
    // justHoverState marks only the frame of a change, provided the caller sets it to None first.
    // Going from Hover to MovePreview yields MovePreview once; the next frame with the same state
    // leaves it None, so highlights and borders are set once and not on every frame.
    if (hoverState != state)
        justHoverState = state;
    hoverState = state;
}

// Works in two steps: it first decides whether the cursor is on a unit (MovePreview) or on free
// ground (Hover), then gives the feedback of activedTool. One-time changes depend on
// justHoverState, following the cursor depends on hoverState.
void LdToolUpdateLoop::CursorHoverPreUpdate() {
    justHoverState = HoverState::None;
    selectEdge = GridRectEdge::NONE;
    if (Unit* unit = UnitUnderCursor()) {
        // Passing straight from one unit to its neighbour leaves hoverState at MovePreview.
        // Without this reset EnterHoverState would see no change and the second unit would not be
        // lit.
        if (Unit* previous = hoverUnit.Get(); previous && previous != unit) {
            previous->SetHoverHighLight(false);
            hoverState = justHoverState = HoverState::None;
        }
        hoverUnit = unit;
        EnterHoverState(HoverState::MovePreview);
    } else {
        if (Unit* previous = hoverUnit.Get())
            previous->SetHoverHighLight(false);
        hoverUnit = nullptr;
        EnterHoverState(HoverState::Hover);
    }
    Unit* hovered = hoverUnit.Get();
    switch (activedTool) {
    case ToolType::UnitPaint:
        if (justHoverState == HoverState::MovePreview && hovered) {
            hovered->SetHoverHighLight(true);
        } else if (justHoverState == HoverState::Hover) {
            LdCursor::ResetBorderColor();
            LdCursor::ResetSize();
        }
        if (hoverState == HoverState::Hover)
            LdCursor::MoveUpdate();
        break;
    case ToolType::UnitPlace:
        // The preview of the unit to place is hidden while the cursor is on an existing unit and
        // shown again on the first free cell. It follows the cursor only over free ground.
        if (justHoverState == HoverState::MovePreview && hovered) {
            if (UnitPlaceTool* place = placeTool.Get())
                place->SetPreviewVisible(false);
            hovered->SetHoverHighLight(true);
        } else if (justHoverState == HoverState::Hover) {
            if (UnitPlaceTool* place = placeTool.Get())
                place->SetPreviewVisible(true);
        }
        if (hoverState == HoverState::Hover) {
            LdCursor::MoveUpdate();
            if (UnitPlaceTool* place = placeTool.Get())
                place->Hover();
        }
        break;
    case ToolType::SplineEdit:
        if (justHoverState == HoverState::MovePreview && hovered)
            hovered->SetHoverHighLight(true);
        else if (justHoverState == HoverState::Hover)
            LdCursor::ResetBorderColor();
        if (hoverState == HoverState::Hover) {
            LdCursor::ResetSize();
            LdCursor::MoveUpdate();
        }
        break;
    case ToolType::UnitPick:
        // The pick border colour is set on both kinds of change, so it holds over units and over
        // free ground. The cursor's size and position are updated only in the Hover state.
        if (justHoverState == HoverState::MovePreview && hovered) {
            hovered->SetHoverHighLight(true);
            LdCursor::SetPickModeBorderColor();
        } else if (justHoverState == HoverState::Hover) {
            LdCursor::SetPickModeBorderColor();
        }
        if (hoverState == HoverState::Hover) {
            LdCursor::ResetSize();
            LdCursor::MoveUpdate();
        }
        break;
    default:
        if (hoverState == HoverState::Hover)
            LdCursor::MoveUpdate();
        break;
    }
}

// 6.
void LdToolUpdateLoop::UnitEditInputUpdate() {
    const LdInputManager* editor = input.Get();
    const bool moved = WorldGrid::CursorMoved;
    // Holding the move modifier counts as holding the secondary cursor, so either can drag the
    // canvas. Its release has its own branch at the end, reached only if the secondary cursor
    // itself reports nothing.
    const bool moveModHeld = editor && Fresh(LdInputManager::MOVE_MODIFIER, editor->MoveCursorHold());
    if (subCursorDown) {
        switch (operatingState) {
        case ToolType::None:
            // The press only prepares: on a unit the state becomes UnitEdit without any event. The
            // release then opens editing, or movement before it turns the press into a canvas
            // move.
            if (activedTool == ToolType::GroupSelect)
                CheckPrepareGroupEditOperation();
            else if (UnitUnderCursor())
                operatingState = ToolType::UnitEdit;
            break;
        case ToolType::GroupEditMenu:
            CheckPrepareGroupEditOperation();
            break;
        // A secondary press in the middle of a main cursor drag cancels the move; in the same way
        // it drops a clone that is still following the cursor.
        case ToolType::UnitMove:
            ExitUnitMove();
            break;
        case ToolType::UnitEdit:
            if (!cursorOnSelectUnit())
                ExitEditOperation();
            break;
        case ToolType::UnitSingleSelect:
            // A spline head belonging to the selected body counts as part of the selection here,
            // even where the cell is not on the body itself. A press elsewhere leaves the
            // selection as it is.
            if (cursorOnSelectUnit() || IsSelectOnSplineHead())
                ExitSingleSelectAndEnterEdit();
            break;
        case ToolType::UnitClone:
            ExitUnitClone();
            break;
        default:
            break;
        }
    } else if (subCursorHold || moveModHeld) {
        // Movement during the hold means a canvas drag and not a click. A prepared edit is ended
        // first, so that the later release finds CanvasMove and does not open the unit's editing.
        if ((operatingState == ToolType::None || operatingState == ToolType::UnitEdit) && moved) {
            if (operatingState == ToolType::UnitEdit)
                ExitEditOperation();
            EnterCanvasMoveOperation();
        } else if (operatingState == ToolType::CanvasMove) {
            UpdateCanvasMoveOperation();
        } else if (operatingState == ToolType::GroupEditMenu && moved) {
            ExitGroupEditOperation();
            EnterCanvasMoveOperation();
        }
    } else if (subCursorUp) {
        switch (operatingState) {
        case ToolType::UnitEdit: {
            // Until the unit edit menu is built, the edit state shows the unit's hover highlight.
            Unit* unit = selectUnit ? (cursorOnSelectUnit() ? selectUnit.Get() : nullptr) : UnitUnderCursor();
            // With a unit selected only that unit counts, and releasing off it leaves editing even
            // if another unit is there. With none selected, the unit under the cursor is edited.
            if (unit)
                EnterEditOperation(unit);
            else
                ExitEditOperation();
            break;
        }
        case ToolType::CanvasMove:
            operatingState = ToolType::None;
            break;
        case ToolType::GroupEditMenu:
            // The release decides about the group menu: on the selection it opens, anywhere else
            // the group edit ends.
            if (const GroupSelectTool* group = groupSelectTool.Get();
                group && group->IsOnSelection(WorldGrid::CurrentPos))
                EnterGroupEditOperation();
            else
                ExitGroupEditOperation();
            break;
        case ToolType::UnitSelectMenu:
            ExitUnitSelectMenu();
            break;
        case ToolType::UnitPick:
            if (activedTool == ToolType::UnitPick)
                OnUnitPickSubCursorUp();
            break;
        default:
            break;
        }
    } else if (editor && Fresh(LdInputManager::MOVE_MODIFIER, editor->MoveModButtonUp())) {
        if (operatingState == ToolType::None) {
            OnUnitPickSubCursorUp();
            // The hover pass later in this frame runs only if the cursor moved, so clearing the
            // flag skips it. With hoverState at None the next pass counts as a change and sets up
            // its feedback from the start.
            WorldGrid::ResetCursorMoved();
            hoverState = HoverState::None;
        } else if (operatingState == ToolType::CanvasMove) {
            operatingState = ToolType::None;
        }
    }
}

// 7.
void LdToolUpdateLoop::OnUnitPickCursorUp() {
    const LayerGridManager* layers = layerManager.Get();
    if (!layers)
        return;
    const std::vector<Unit*> units = layers->TryGetUnits(WorldGrid::CurrentPos);
    if (units.empty())
        return;
    // With one or two units on the cell the last of the list is selected at once, so for two units
    // it is the one at index 1. From three on the user chooses from a menu, and the state waits in
    // UnitSelectMenu.
    if (units.size() <= 2) {
        GameUtil::Dispatch(this, LDEvent::SingleSelectUnit, units.back()->uid());
        return;
    }
    operatingState = ToolType::UnitSelectMenu;
    std::vector<engine::Ref<Unit>> listed(units.begin(), units.end());
    GameUtil::Dispatch(this, LDEvent::ShowSelectUnitMenu, std::move(listed));
}

// Picks the type of the unit under the cursor, not the unit itself: selectUnit stays as it was. An
// empty cell or a type that may not be picked does nothing.
void LdToolUpdateLoop::OnUnitPickSubCursorUp() {
    const Unit* unit = UnitUnderCursor();
    if (!unit || !UnitSettings::GetUnitPickable(unit->type))
        return;
    const UnitType type = unit->type;
    TextNotification::Show(fmt::format("Pick Unit: {}", UnitTypeExtensions::GetName(type)));
    GameUtil::Dispatch(this, LDEvent::SelectUnitType, type);
}

void LdToolUpdateLoop::OnSplineEditCursorUp() {
    // The spline tool's own release ran before: it kept or dropped the chain.
    operatingState = ToolType::None;
    // The frame goes on to the hover switch with the state None. Clearing the moved flag keeps the
    // hover feedback from running in the frame that ended the drag.
    WorldGrid::ResetCursorMoved();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
    selectUnit = nullptr;
}

// 8.
void LdToolUpdateLoop::UpdateUnitDeleteTool() {
    UnitDeleteTool* eraser = deleteTool.Get();
    if (!eraser)
        return;
    // A release closes the stroke and at once prepares the next with the current layer mask, while
    // the state stays UnitDelete. The first press therefore only switches the state; later presses
    // find it already set, and movement while held calls Exit.
    if (mainCursorUp && operatingState == ToolType::UnitDelete) {
        eraser->Exit();
        eraser->Enter(selectLayerMask);
    } else if (mainCursorDown && operatingState == ToolType::None) {
        operatingState = ToolType::UnitDelete;
    } else if (mainCursorHold && operatingState == ToolType::UnitDelete && WorldGrid::CursorMoved) {
        eraser->Exit();
    }
    if (WorldGrid::CursorMoved)
        eraser->FreeMove();
}

// 10.
void LdToolUpdateLoop::SetCollisionHighlight(UnitType type, bool on) {
    // The type is not looked at when switching off, so callers may pass a fallback type. The
    // selected unit is skipped because its highlight belongs to the selection.
    if (!on) {
        // Only what was lit: a level of thousands of walls is not walked again on every release.
        const Unit* selected = selectUnit.Get();
        for (const engine::Ref<Unit>& lit : collisionLit_)
            if (Unit* unit = lit.Get(); unit && unit != selected)
                unit->SetHighLight(false);
        collisionLit_.clear();
        return;
    }
    const LayerGridManager* layers = layerManager.Get();
    if (!layers)
        return;
    // Layer and colour are static settings that apply to each unit lit in the walk below. They
    // have to be put back afterwards, or later highlights elsewhere would be drawn in the invalid
    // colour on the top layer.
    ShapeRect::UseTopLayer();
    ShapeRect::UseInvalidColor();
    layers->ProcessAllUnits(UnitSettings::GetCollision(type), [&](Unit& unit) {
        // A type may collide with itself, so the unit being moved or resized could be among those
        // visited and is left out. Lit units are added to the list, which is emptied only when the
        // highlight is switched off.
        if (&unit != selectUnit.Get()) {
            unit.SetHighLight(true);
            collisionLit_.emplace_back(&unit);
        }
    });
    ShapeRect::UseDefaultColor();
    ShapeRect::UseOriginLayer();
}

void LdToolUpdateLoop::SetPopUpUnit(Unit* unit) {
    // Null does not clear the current pop-up unit; that takes ClearPopUpUnit. Naming the same unit
    // again changes nothing, so orgParent keeps the parent it had before it was detached.
    if (!unit || unit == popUpUnit.Get())
        return;
    ClearPopUpUnit();
    popUpUnit = unit;
    // The parent must be stored before the unit is detached, since afterwards it can no longer be
    // read from the transform.
    orgParent = unit->transform()->parent();
    unit->transform()->SetParent(nullptr);
    if (LayerGridManager* layers = layerManager.Get())
        layers->PopUpLayers(UnitLayerMask::None);
}

// ---- Single selection ------------------------------------------------------------------------------

void LdToolUpdateLoop::EnterSingleSelectOperation() {
    waitForSingleSelect = waitForMove = false;
    Unit* unit = UnitUnderCursor();
    if (!unit)
        return;
    // The unit under the cursor may name another one to be selected in its place, or none, in
    // which case the state stays None.
    unit = unit->GetSelectUnit();
    if (!unit)
        return;
    if (UnitPlaceTool* place = placeTool.Get())
        place->SetPreviewVisible(false);
    operatingState = ToolType::UnitSingleSelect;
    // The order counts: SingleSelectUnit sets selectUnit, from which the corners are then
    // computed. The old dummy is destroyed before its pointer is overwritten with the new one,
    // which may be null.
    SingleSelectUnit(unit);
    CacheSelectUnitGridPos();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    DestroyDummy();
    dummyUnit = unit->GetDummyUnit();
}

// Selects by uid without regard to the cursor. Unlike a click it also changes activedTool to the
// tool of the unit's type, so a unit of any type can be selected whatever tool was active.
void LdToolUpdateLoop::OnSingleSelectUnit(int32_t uid) {
    const LayerGridManager* layers = layerManager.Get();
    Unit* found = nullptr;
    if (!layers || !layers->TryGetUnit(uid, found) || !found)
        return;
    engine::Ref<Unit> unit(found->GetSelectUnit());
    if (!unit)
        return;
    // The type's handler switches the tool before the selection goes on.
    GameUtil::Dispatch(this, LDEvent::SelectUnitType, unit->type);
    // Handlers of the event may have changed the level, so the pointer is taken from the reference
    // again and checked before use.
    Unit* selected = unit.Get();
    if (!selected)
        return;
    if (UnitPlaceTool* place = placeTool.Get())
        place->ClearPreview();
    activedTool = UnitSettings::GetToolType(selected->type);
    operatingState = ToolType::UnitSingleSelect;
    SingleSelectUnit(selected);
    CacheSelectUnitGridPos();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    DestroyDummy();
    dummyUnit = selected->GetDummyUnit();
}

// Sets only the pop-up, the pointer and the highlight; operatingState, the cached corners and the
// dummy are left to the caller. Null empties selectUnit but leaves the pop-up unit in place.
void LdToolUpdateLoop::SingleSelectUnit(Unit* unit) {
    SetPopUpUnit(unit);
    selectUnit = unit;
    if (unit)
        unit->SetHoverHighLight(true);
}

void LdToolUpdateLoop::CacheSelectUnitGridPos() {
    Unit* unit = selectUnit.Get();
    if (!unit)
        return;
    // Keeps the unit's outer corners in world coordinates for the edge test. The grid gives the
    // centre of a cell, so half a cell is taken off. With a cell size of 1, a start cell centred
    // on (3, 5) and a size of 2 by 3, the corners are (2.5, 4.5) and (4.5, 7.5). Any change to the
    // unit's rectangle needs this again.
    GridRect rect = unit->gridRect();
    rect.Calibrate();
    const float half = WorldGrid::CellSize * 0.5f;
    const engine::Vector3 centre = WorldGrid::GetWorldPosByGridPos(rect.start);
    unitGridRect_StartWorldPos = {centre.x - half, centre.y - half, 0};
    const engine::Vector2 size = rect.worldSize();
    unitGridRect_EndWorldPos = {unitGridRect_StartWorldPos.x + size.x, unitGridRect_StartWorldPos.y + size.y,
                                0};
}

void LdToolUpdateLoop::UnitSingleSelectUpdate() {
    justHoverState = HoverState::None;
    selectEdge = GetHoverGridRectEdge(WorldGrid::CursorWorldPosRaw);
    if (selectEdge == GridRectEdge::NONE) {
        EnterHoverState(HoverState::Hover);
    } else if (selectEdge == lastSelectEdge) {
        EnterHoverState(HoverState::ResizePreview);
    } else {
        // Sliding from one edge to another, say from LEFT to TOP_LEFT, keeps hoverState at
        // ResizePreview, and EnterHoverState would report no change. Setting justHoverState
        // directly makes the handle below take the shape of the new edge.
        lastSelectEdge = selectEdge;
        hoverState = HoverState::ResizePreview;
        justHoverState = HoverState::ResizePreview;
    }
    if (LdResizeCursor* handle = resizeCursor.Get()) {
        if (justHoverState == HoverState::ResizePreview) {
            handle->SetVisible(true);
            handle->SetCursor(selectEdge);
        } else if (justHoverState == HoverState::Hover) {
            handle->SetVisible(false);
        }
        handle->MoveUpdateRaw();
    }
}

// Returns the head that a press on the current selection would act on. A selected head is returned
// whatever the cursor is on; for a selected spline body the cursor must be on one of its own
// heads.
SplineHeadUnit* LdToolUpdateLoop::IsSelectOnSplineHead() const {
    Unit* selected = selectUnit.Get();
    if (!selected)
        return nullptr;
    if (auto* head = dynamic_cast<SplineHeadUnit*>(selected))
        return head;
    auto* body = dynamic_cast<SplineBaseUnit*>(selected);
    const LayerGridManager* layers = layerManager.Get();
    if (!body || !layers || !UnitTypeExtensions::IsSplineBody(body->type))
        return nullptr;
    Unit* under = nullptr;
    // All layers are searched, not selectLayerMask, so a head is found even when the current mask
    // leaves out its layer.
    if (!layers->TryGetUnit(WorldGrid::CurrentPos, UnitLayerMask::All, under) || !under)
        return nullptr;
    if (auto* head = dynamic_cast<SplineHeadUnit*>(under); head && body->IsHeadBelong(head))
        return head;
    SplineHeadUnit* inside = nullptr;
    // The layers may return the body although one of its heads lies on the same cell, so the body
    // is asked for a head at this position.
    if (under == body && body->IsInsideHeadBelong(WorldGrid::CurrentPos, inside))
        return inside;
    return nullptr;
}

// The reverse case: with a head selected, returns its body if the cursor is on it, and otherwise
// null.
SplineBaseUnit* LdToolUpdateLoop::IsSelectOnParentSplineBody() const {
    auto* head = dynamic_cast<SplineHeadUnit*>(selectUnit.Get());
    SplineBaseUnit* body = head ? head->bodyUnit.Get() : nullptr;
    LayerGridManager* layers = layerManager.Get();
    return body && layers && layers->IsUnitAtPos(WorldGrid::CurrentPos, *body) ? body : nullptr;
}

GridRectEdge LdToolUpdateLoop::GetHoverGridRectEdge(engine::Vector3 p) const {
    const Unit* unit = selectUnit.Get();
    if (!unit || !unit->reSizeable)
        return GridRectEdge::NONE;
    const engine::Vector3 s = unitGridRect_StartWorldPos, e = unitGridRect_EndWorldPos;
    // With uniform scaling the whole rectangle is a handle, split into quarters around the unit's
    // position. For corners (0, 0) and (4, 4) with the centre at (2, 2), the point (3, 1) gives
    // BOTTOM_RIGHT, and the exact centre gives BOTTOM_LEFT. A press inside such a unit therefore
    // starts a resize before a move is considered.
    if (unit->unifyScale) {
        if (p.x < s.x || p.x > e.x || p.y < s.y || p.y > e.y)
            return GridRectEdge::NONE;
        const engine::Vector3 centre = unit->transform()->position();
        const bool right = p.x > centre.x, up = p.y > centre.y;
        return right ? (up ? GridRectEdge::TOP_RIGHT : GridRectEdge::BOTTOM_RIGHT)
                     : (up ? GridRectEdge::TOP_LEFT : GridRectEdge::BOTTOM_LEFT);
    }
    // Edges reach resizeCursorTH to both sides of the outline. With corners (0, 0) and (4, 2) and
    // a value of 0.25, (4.1, 2.1) gives TOP_RIGHT, (2, 2.2) gives TOP and (2, 1) gives NONE. Top
    // is tested before bottom and left before right, which decides for units so small that the
    // bands overlap.
    const float th = resizeCursorTH;
    const bool nearLeft = std::fabs(p.x - s.x) <= th;
    const bool nearRight = std::fabs(p.x - e.x) <= th;
    const bool within = s.x <= p.x && p.x <= e.x;
    if (std::fabs(p.y - e.y) <= th)
        return nearLeft    ? GridRectEdge::TOP_LEFT
               : nearRight ? GridRectEdge::TOP_RIGHT
               : within    ? GridRectEdge::TOP
                           : GridRectEdge::NONE;
    if (std::fabs(p.y - s.y) <= th)
        return nearLeft    ? GridRectEdge::BOTTOM_LEFT
               : nearRight ? GridRectEdge::BOTTOM_RIGHT
               : within    ? GridRectEdge::BOTTOM
                           : GridRectEdge::NONE;
    if (s.y <= p.y && p.y <= e.y)
        return nearLeft ? GridRectEdge::LEFT : nearRight ? GridRectEdge::RIGHT : GridRectEdge::NONE;
    return GridRectEdge::NONE;
}

// Tries the possible targets in a fixed order: resize edge, spline head, dummy, outside, and last
// the unit itself. The first match takes the press, so an edge wins over a dummy or head lying on
// it.
void LdToolUpdateLoop::OnSingleSelectCursorDown() {
    Unit* unit = selectUnit.Get();
    if (!unit) {
        ExitSingleSelectOperation();
        return;
    }
    // 1
    selectEdge = GetHoverGridRectEdge(WorldGrid::CursorWorldPosRaw);
    // The edge is determined again for this press, so the resize does not rely on the one last
    // hovered. Without a resize tool the press goes on to the next targets.
    if (selectEdge != GridRectEdge::NONE && resizeTool) {
        operatingState = ToolType::UnitResize;
        resizeTool->Enter(unit, selectEdge, selectLayerMask);
        SetCollisionHighlight(unit->type, true);
        return;
    }
    // 2
    if (!dummyUnit) {
        // Heads are looked for only while the selection has no dummy; with one, the press is
        // tested against the dummy's rectangle.
        if (SplineHeadUnit* head = IsSelectOnSplineHead(); head && splineEditTool) {
            operatingState = ToolType::SingleSplineEdit;
            splineEditTool->EnterMoveHead(head);
            return;
        }
    }
    if (Unit* dummy = dummyUnit.Get()) {
        GridRect rect = dummy->gridRect();
        rect.Calibrate();
        if (rect.Contain(WorldGrid::CurrentPos)) {
            operatingState = ToolType::UnitMoveDummy;
            if (UnitMoveTool* move = moveTool.Get())
                move->EnterDummy(dummy);
            return;
        }
    }
    // 3
    if (!cursorOnSelectUnit()) {
        // A press outside only ends the selection. It does not set the wait flags, so it does not
        // go on to select or drag a unit that lies there.
        ExitSingleSelectOperation();
        return;
    }
    // 4
    if (LdResizeCursor* handle = resizeCursor.Get())
        handle->SetVisible(false);
    // The selection state is taken down but selectUnit stays, as the move needs it. The move
    // starts on the press itself, so no press cell is passed, unlike a move begun later during a
    // hold.
    ExitUnitSingleSelect();
    DestroyDummy();
    operatingState = ToolType::UnitMove;
    if (UnitMoveTool* move = moveTool.Get())
        move->Enter(unit);
    // 5
    SetCollisionHighlight(unit->type, true);
}

// Leaves selectUnit and operatingState alone, so that a move can follow directly with the same
// unit.
void LdToolUpdateLoop::ExitUnitSingleSelect() {
    if (Unit* unit = selectUnit.Get())
        unit->PostExitDummy();
    ClearPopUpUnit();
    hoverState = HoverState::None;
}

void LdToolUpdateLoop::ExitSingleSelectOperation() {
    if (LdResizeCursor* handle = resizeCursor.Get())
        handle->SetVisible(false);
    // Only a selection that had a dummy is taken out of the preview state. Both this and the
    // removal of the highlight need the unit, so selectUnit is cleared after them.
    if (dummyUnit) {
        DestroyDummy();
        if (Unit* unit = selectUnit.Get())
            unit->ExitPreviewState();
    }
    if (Unit* unit = selectUnit.Get())
        unit->SetHoverHighLight(false);
    selectUnit = nullptr;
    operatingState = ToolType::None;
    ExitUnitSingleSelect();
    WorldGrid::ResetCursorMoved();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
}

void LdToolUpdateLoop::ExitUnitMoveDummy() {
    operatingState = ToolType::None;
    Unit* unit = selectUnit.Get();
    Unit* dummy = dummyUnit.Get();
    if (unit && dummy) {
        if (UnitMoveTool* move = moveTool.Get())
            move->ExitDummy();
        // The unit's vectors are copied before and after the dummy's position is applied, and the
        // pair is recorded as one history entry. The tool must have ended its drag first, so that
        // the dummy is in its final place.
        auto before = unit->GetVec3sClone();
        unit->SetDummyUnit(dummy);
        auto after = unit->GetVec3sClone();
        if (LdEditCommandManager* history = commander.Get())
            history->RecordVector3DataChange(unit->uid(), before, after);
    }
    operatingState = ToolType::UnitSingleSelect;
    SingleSelectUnit(unit);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void LdToolUpdateLoop::DestroyDummy() {
    if (Unit* dummy = dummyUnit.Get())
        dummy->DestroyObject();
    dummyUnit = nullptr;
}

// Replaces a dummy that exists and does not create a first one. With no unit selected the old
// dummy is still destroyed.
void LdToolUpdateLoop::RebuildDummy() {
    if (!dummyUnit)
        return;
    DestroyDummy();
    if (Unit* unit = selectUnit.Get())
        dummyUnit = unit->GetDummyUnit();
}

void LdToolUpdateLoop::EnterEditOperation(Unit* unit) {
    // A short press gets here with both wait flags still set; left alone they could turn a later
    // release or movement into a selection or a move. A null unit still switches the state and
    // sends the event.
    waitForSingleSelect = waitForMove = false;
    selectUnit = unit;
    operatingState = ToolType::UnitEdit;
    if (unit)
        unit->SetHoverHighLight(true);
    GameUtil::Dispatch(this, LDEvent::EnterEditUnit, unit);
}

// Keeps selectUnit and its highlight and sends no event. The release of the secondary cursor then
// finds UnitEdit and opens editing if the cursor is still on the unit.
void LdToolUpdateLoop::ExitSingleSelectAndEnterEdit() {
    if (LdResizeCursor* handle = resizeCursor.Get())
        handle->SetVisible(false);
    ClearPopUpUnit();
    hoverState = HoverState::None;
    DestroyDummy();
    operatingState = ToolType::UnitEdit;
}

// Does nothing unless the unit's menu data lists at least one input button, so the dialog is not
// asked for on units without input.
void LdToolUpdateLoop::CheckEnterTextEdit() {
    Unit* unit = selectUnit.Get();
    if (!unit || !unit->menuData || unit->menuData->inputButtonData.empty())
        return;
    GameUtil::Dispatch(this, LDEvent::ManualShowUnitPropertyInputDialog, unit, 0);
}

// 3. of the single operations: a clone follows the cursor until a click drops it.
void LdToolUpdateLoop::OnCloneUnit(Unit* source) {
    if (!source)
        return;
    // Leaving the edit or the selection runs other handlers and clears selectUnit, so the source
    // is held by a reference and checked again before it is cloned.
    engine::Ref<Unit> held(source);
    if (operatingState == ToolType::UnitEdit)
        ExitEditOperation();
    else if (operatingState == ToolType::UnitSingleSelect)
        ExitSingleSelectOperation();
    Unit* from = held.Get();
    if (!from)
        return;
    ClearPopUpUnit();
    from->SetHighLight(false);
    Unit* clone = from->CloneUnit();
    if (!clone)
        return;
    // The clone has no parent unit, so its object goes under its layer's root, not beside the source.
    if (LayerGridManager* layers = layerManager.Get())
        clone->transform()->SetParent(layers->GetLayerRoot(clone->type));
    // From here selectUnit is the clone, while type and mask follow the source. The release and
    // cancel paths fall back on this type if the clone is gone.
    selectUnit = clone;
    selectUnitType = from->type;
    selectLayerMask = UnitSettings::GetSelectLayerMask(from->type);
    SetPopUpUnit(clone);
    operatingState = ToolType::UnitClone;
    if (UnitMoveTool* move = moveTool.Get())
        move->EnterClone(clone, from->gridRect());
    SetCollisionHighlight(clone->type, true);
    ClearPopUpUnit();
    enterCloneFrameCount = engine::Time::frameCount();
}

// The cancelling counterpart of the drop in the release branch: it calls CancelClone where the
// drop calls ExitClone.
void LdToolUpdateLoop::ExitUnitClone() {
    operatingState = ToolType::None;
    Unit* clone = selectUnit.Get();
    const UnitType type = clone ? clone->type : selectUnitType;
    if (UnitMoveTool* move = moveTool.Get())
        move->CancelClone();
    SetCollisionHighlight(type, false);
    selectUnit = nullptr;
}

// Cancels the move and takes off the highlight but keeps selectUnit; CancelGesture clears it after
// the call.
void LdToolUpdateLoop::ExitUnitMove() {
    operatingState = ToolType::None;
    if (UnitMoveTool* move = moveTool.Get())
        move->CancelMove();
    if (const Unit* unit = selectUnit.Get())
        SetCollisionHighlight(unit->type, false);
}

// 4. of the single operations.
void LdToolUpdateLoop::OnDeleteUnit(Unit* unit) {
    if (!unit)
        return;
    // Leaving the edit state comes first and may affect the unit, so it is held by a reference and
    // checked again before anything is recorded or removed.
    engine::Ref<Unit> held(unit);
    if (operatingState == ToolType::UnitEdit)
        ExitEditOperation();
    Unit* doomed = held.Get();
    if (!doomed)
        return;
    doomed->SetHighLight(false);
    // The next hover pass would otherwise try to take the highlight off a unit that has been
    // destroyed.
    if (hoverUnit.Get() == doomed)
        hoverUnit = nullptr;
    TextNotification::Show(fmt::format("Delete {}", UnitTypeExtensions::GetName(doomed->type)));
    // The history has to record the unit while it is still whole, so this comes before it is taken
    // from the layers and destroyed.
    if (LdEditCommandManager* history = commander.Get())
        history->RecordDelete(*doomed, false);
    if (LayerGridManager* layers = layerManager.Get())
        layers->RemoveUnit(doomed);
    doomed->DestroyObject();
    LdCursor::ResetSize();
    LdCursor::ResetBorderColor();
}

// 6. of the single operations: a type dragged out of the palette.
void LdToolUpdateLoop::OnDragUnitType(UnitType type) {
    if (UnitPlaceTool* place = placeTool.Get())
        place->UpdatePrefabByUnitType(type);
    // The tool in use is remembered for the drop. The gesture starts without a press on the grid,
    // so operatingState is set here as well.
    lastTool = activedTool;
    activedTool = operatingState = ToolType::UnitPlace;
}

void LdToolUpdateLoop::OnDropUnitType(UnitType /*type*/) {
    // In any other state the placing gesture has already ended, and the drop must not run its exit
    // a second time.
    if (operatingState != ToolType::UnitPlace)
        return;
    if (UnitPlaceTool* place = placeTool.Get()) {
        place->Exit();
        place->SetPreviewVisible(false);
    }
    operatingState = ToolType::None;
    activedTool = lastTool;
    // The drag replaced the place tool's prefab. If placing was also the tool before, the prefab
    // of the selected type is put back; for other tools the preview is cleared.
    if (activedTool == ToolType::UnitPlace) {
        if (UnitPlaceTool* place = placeTool.Get())
            place->UpdatePrefabByUnitType(selectUnitType);
    } else if (UnitPlaceTool* place = placeTool.Get()) {
        place->ClearPreview();
    }
}

void LdToolUpdateLoop::OnUndoRedoCommand() {
    // The history hears the same event after this handler: a single selection is looked at again in
    // the next step, once the change stands; a group selection is let go first, so that no command
    // moves a unit still riding under the group tool's object. A refused undo lets it go as well.
    refreshSelection_ = true;
    // A group gesture still under way keeps its selection. The open group menu does not count as a
    // gesture, so it is closed here with the selection.
    if (activedTool != ToolType::GroupSelect || inGesture())
        return;
    // The group menu's entries would act on a selection that is gone.
    if (operatingState == ToolType::GroupEditMenu)
        ExitGroupEditOperation();
    if (GroupSelectTool* group = groupSelectTool.Get())
        group->ClearSelection();
}

void LdToolUpdateLoop::RefreshUnitSelection() {
    if (Unit* unit = selectUnit.Get())
        unit->SetHoverHighLight(true);
}

void LdToolUpdateLoop::RefreshSelectionAfterHistory() {
    if (operatingState != ToolType::UnitSingleSelect)
        return;
    Unit* unit = selectUnit.Get();
    const LayerGridManager* layers = layerManager.Get();
    // The uid must lead to the very same object. After an undo it may be missing or belong to
    // another object, and in both cases the old pointer no longer stands for a unit of the level.
    Unit* live = nullptr;
    if (!unit || !layers || !layers->TryGetUnit(unit->uid(), live) || live != unit) {
        // Its unit is gone: the selection is left.
        selectUnit = nullptr;
        // With both pointers empty, ExitSingleSelectOperation skips its calls on the unit and the
        // dummy and only resets handle, state and tool visibility.
        dummyUnit = nullptr;
        ExitSingleSelectOperation();
        return;
    }
    // The history may have moved or resized the unit, so the cached corners and the dummy are
    // brought in line with it.
    CacheSelectUnitGridPos();
    RebuildDummy();
    unit->SetHoverHighLight(true);
}

// Tells whether a drag or placement is under way that must be finished or cancelled first. A plain
// selection, editing and the menu states listed here do not count.
bool LdToolUpdateLoop::inGesture() const {
    switch (operatingState) {
    case ToolType::None:
    case ToolType::UnitSingleSelect:
    case ToolType::UnitEdit:
    case ToolType::UnitPick:
    case ToolType::GroupEditMenu:
        return false;
    case ToolType::GroupSelect:
    case ToolType::UnitDelete:
        // Idle between presses: the rectangle tool and the eraser hold nothing until pressed.
        return mainCursorHold || mainCursorDown;
    // A state not listed counts as a gesture, so a new ToolType blocks until it is added above.
    default:
        return true;
    }
}

// Ends the running gesture without applying it: where the release paths call a tool's Exit, most
// branches here call its cancelling method. Gestures begun from a single selection go back to it,
// the others to None.
void LdToolUpdateLoop::CancelGesture() {
    switch (operatingState) {
    case ToolType::UnitMove:
        ExitUnitMove();
        selectUnit = nullptr;
        break;
    case ToolType::UnitClone:
        ExitUnitClone();
        break;
    case ToolType::UnitMoveDummy:
        if (UnitMoveTool* move = moveTool.Get())
            move->CancelMove();
        operatingState = ToolType::UnitSingleSelect;
        break;
    case ToolType::UnitPaint:
        if (UnitPaintTool* paint = unitPaintTool.Get())
            paint->Cancel();
        SetCollisionHighlight(selectUnitType, false);
        operatingState = ToolType::None;
        break;
    case ToolType::UnitPlace:
        SetCollisionHighlight(selectUnitType, false);
        operatingState = ToolType::None;
        break;
    case ToolType::UnitResize:
        if (UnitResizeTool* resize = resizeTool.Get())
            resize->Cancel();
        if (const Unit* unit = selectUnit.Get())
            SetCollisionHighlight(unit->type, false);
        // The selection remains, so the corners are computed again from the rectangle the unit has
        // after the cancel.
        operatingState = ToolType::UnitSingleSelect;
        CacheSelectUnitGridPos();
        break;
    case ToolType::SplineEdit:
    case ToolType::SingleSplineEdit:
        if (SplineEditTool* spline = splineEditTool.Get())
            spline->Cancel();
        operatingState =
            operatingState == ToolType::SingleSplineEdit ? ToolType::UnitSingleSelect : ToolType::None;
        // Tests the state just assigned: a drag begun from a single selection keeps its unit, one
        // begun from None drops it.
        if (operatingState == ToolType::None)
            selectUnit = nullptr;
        GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
        break;
    case ToolType::CanvasMove:
    case ToolType::TouchCanvasMove:
        operatingState = ToolType::None;
        break;
    case ToolType::GroupMove:
    case ToolType::GroupClone:
        if (GroupSelectTool* group = groupSelectTool.Get()) {
            // The old state tells which of the two to cancel, so it may be set to None only
            // afterwards.
            if (operatingState == ToolType::GroupMove)
                group->CancelMove();
            else
                group->CancelClone();
        }
        LdCursor::SetPlacementVisible(false);
        operatingState = ToolType::None;
        break;
    case ToolType::GroupSelect:
        // A rectangle half drawn selects nothing.
        LdCursor::ResetSize();
        GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
        operatingState = ToolType::None;
        break;
    default:
        break;
    }
    // Applies to every state, None included: a press that had not yet become a move or a selection
    // is dropped, and its release then does nothing.
    waitForMove = waitForSingleSelect = false;
}
