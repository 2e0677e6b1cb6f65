/*
 * Gives the cursor's feedback for a link drag. An Enter method stores the mode and the layers to
 * look in; Hold then looks up the unit under the cursor on those layers and lets Qualifies decide
 * whether it is framed as a valid end.
 */
#include "Vesk.LD.Runtime/editor/tools/RefDragTool.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"

void RefDragTool::EnterRefDrag(UnitLayerMask mask) {
    selectLayerMask = mask;
    refDragMode = RefDragMode::TriggerTarget;
}

void RefDragTool::EnterParentRefDrag(UnitLayerMask mask) {
    selectLayerMask = mask;
    refDragMode = RefDragMode::Parent;
}

bool RefDragTool::Qualifies(RefDragMode mode, const Unit& unit) {
    switch (mode) {
    case RefDragMode::Parent:
        return unit.parentable;
    case RefDragMode::TriggerTarget:
        return UnitTypeExtensions::IsTriggerTarget(unit.type);
    case RefDragMode::None:
        break;
    }
    return false;
}

void RefDragTool::Hold() {
    if (refDragMode == RefDragMode::None)
        return;
    const LdToolControl* session = tool.Get();
    const LayerGridManager* layers = session ? session->layerManager.Get() : nullptr;
    Unit* unit = nullptr;
    if (layers && layers->TryGetUnit(selectLayerMask, unit) && unit && Qualifies(refDragMode, *unit)) {
        LdCursor::Select(unit->gridRect());
        LdCursor::SetBorderValid(true);
        return;
    }
    // No grid, no unit and an unsuitable unit all end here. Size and colour are reset because an
    // earlier call may have framed a unit.
    LdCursor::ResetSize();
    LdCursor::ResetBorderColor();
    LdCursor::MoveUpdate();
}

void RefDragTool::Exit() {
    WorldGrid::ResetCursorMoved();
}
