/*
 * Marks the unit under the cursor while the pointer moves and deletes on Exit. FreeMove keeps the
 * marked unit in selectUnit, so the highlight can be taken off when the cursor goes to another
 * unit or to an empty place. Exit looks the unit up again instead of using selectUnit, so the
 * deletion applies to what lies under the cursor at that moment.
 */
#include "Vesk.LD.Runtime/editor/tools/UnitDeleteTool.h"

#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"

namespace {

Unit* UnitUnderCursor(const engine::Ref<LdToolControl>& tool, UnitLayerMask mask) {
    const LdToolControl* session = tool.Get();
    const LayerGridManager* layers = session ? session->layerManager.Get() : nullptr;
    Unit* unit = nullptr;
    return layers && layers->TryGetUnit(mask, unit) ? unit : nullptr;
}

} // namespace

void UnitDeleteTool::Enter(UnitLayerMask mask) {
    selectLayerMask = mask;
    LdCursor::ResetSize();
    LdCursor::SetBorderValid(false);
    LdCursor::MoveUpdate();
    WorldGrid::ResetCursorMoved();
}

void UnitDeleteTool::FreeMove() {
    Unit* unit = UnitUnderCursor(tool, selectLayerMask);
    if (!unit) {
        DeSelectLast();
        LdCursor::MoveUpdate();
        return;
    }
    if (unit == selectUnit.Get())
        return;
    DeSelectLast();
    selectUnit = unit;
    // The colour is a static setting of ShapeRect, so it is changed just around this call and then
    // put back; otherwise later highlights could take the eraser's colour.
    ShapeRect::UseInvalidColor();
    unit->SetHighLight(true);
    ShapeRect::UseDefaultColor();
    LdCursor::Select(unit->gridRect());
    LdCursor::SetBorderValid(false);
}

void UnitDeleteTool::Exit() {
    WorldGrid::ResetCursorMoved();
    if (Unit* unit = UnitUnderCursor(tool, selectLayerMask);
        unit && UnitTypeExtensions::IsDeletable(unit->type)) {
        if (unit == selectUnit.Get())
            unit->SetHighLight(false);
        unit->DeleteEvent();
    }
    selectUnit = nullptr;
}

void UnitDeleteTool::DeSelectLast() {
    if (Unit* unit = selectUnit.Get())
        unit->SetHighLight(false);
    selectUnit = nullptr;
    LdCursor::ResetSize();
}
