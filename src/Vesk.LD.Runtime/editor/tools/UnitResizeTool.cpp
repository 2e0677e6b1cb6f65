/*
 * Resizes a unit that is already on the grid. Enter takes it off the layers and unlinks its
 * children, Hold applies the cursor's latest step to the grabbed edge, and Exit or Cancel ends
 * through PutBack, which links the children and registers the unit again. An Enter therefore needs
 * one of those two, or the unit stays off the layers. The starting rectangle in orgRect serves
 * both the way back and the history record.
 */
#include "Vesk.LD.Runtime/editor/tools/UnitResizeTool.h"

#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/tools/LdEditLimits.h"
#include "Vesk.LD.Runtime/editor/tools/LdResizeCursor.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"

#include <fmt/format.h>

namespace {

LayerGridManager* LayersOf(const engine::Ref<LdToolControl>& tool) {
    LdToolControl* session = tool.Get();
    return session ? session->layerManager.Get() : nullptr;
}

} // namespace

void UnitResizeTool::Enter(Unit* unit, GridRectEdge edge, UnitLayerMask mask) {
    LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers)
        return;
    lastPos = WorldGrid::CurrentPos;
    selectUnit = unit;
    selectEdge = edge;
    selectLayerMask = mask;
    orgRect = unit->gridRect();
    if (LdResizeCursor* handle = resizeCursor.Get())
        handle->SetVisible(true);
    unit->OnPreSizeChange();
    // The children are gathered first and unlinked in a second loop, since unlinking may change
    // the list being walked. The copy is also what PutBack links again.
    childUnits.clear();
    for (const engine::Ref<Unit>& child : unit->GetChildren())
        if (child)
            childUnits.push_back(child);
    for (const engine::Ref<Unit>& child : childUnits)
        if (Unit* held = child.Get())
            held->SetParent(nullptr);
    layers->RemoveUnit(unit);
}

void UnitResizeTool::Hold() {
    Unit* unit = selectUnit.Get();
    const LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers)
        return;
    // A step since the last call, not the distance from the press: a cursor going from (4, 2) to
    // (6, 3) gives (2, 1), then (0, 0) while it rests.
    moveOffset = WorldGrid::CurrentPos - lastPos;
    lastPos = WorldGrid::CurrentPos;
    if (unit->unifyScale) {
        // Along the grabbed corner's diagonal, the x motion winning.
        const bool falling = selectEdge == GridRectEdge::TOP_LEFT || selectEdge == GridRectEdge::BOTTOM_RIGHT;
        // With BOTTOM_RIGHT a step of (2, 1) becomes (2, -2); with TOP_RIGHT it becomes (2, 2),
        // and (0, 3) becomes (3, 3).
        if (moveOffset.x != 0)
            moveOffset.y = falling ? -moveOffset.x : moveOffset.x;
        else if (moveOffset.y != 0)
            moveOffset.x = falling ? -moveOffset.y : moveOffset.y;
    }
    unit->ResizeByEdge(selectEdge, moveOffset, MirrorResize);
    unit->UpdateVisual();
    LdCursor::Select(unit->gridRect());
    if (LdResizeCursor* handle = resizeCursor.Get())
        handle->MoveUpdate();
    LdCursor::SetBorderValid(!layers->IsOccupy(*unit, false));
}

// Settles the rectangle before anything else: the children are linked after it, so the change does
// not carry them along, and SetUnit registers the unit with its final cells.
void UnitResizeTool::PutBack(Unit& unit, bool keep) {
    if (!keep)
        unit.SetAndUpdate_GridRect(orgRect);
    else
        unit.OnSizeChange();
    for (const engine::Ref<Unit>& child : childUnits)
        if (Unit* held = child.Get())
            held->SetParent(&unit);
    if (LayerGridManager* layers = LayersOf(tool))
        layers->SetUnit(&unit);
    childUnits.clear();
    selectUnit = nullptr;
    selectEdge = GridRectEdge::NONE;
}

bool UnitResizeTool::Exit() {
    Unit* unit = selectUnit.Get();
    const LayerGridManager* layers = LayersOf(tool);
    if (!unit || !layers) {
        selectUnit = nullptr;
        childUnits.clear();
        return false;
    }
    const bool occupied = layers->IsOccupy(*unit, false);
    // The paint and place tools pass the layers and 1 for the unit they add; a resize adds none,
    // hence null and 0.
    if (!occupied && !unit->IsTooSmall() && !ld_edit_limits::Refuse(unit->gridRect(), nullptr, 0)) {
        const GridRect now = unit->gridRect();
        const int32_t uid = unit->uid();
        PutBack(*unit, true);
        if (const LdToolControl* session = tool.Get())
            if (LdEditCommandManager* history = session->commander.Get())
                history->RecordGridRectChange(uid, orgRect, now);
        return true;
    }
    if (!occupied && unit->IsTooSmall())
        TextNotification::Show(fmt::format("Min size: ({}, {})", unit->size.x, unit->size.y));
    PutBack(*unit, false);
    return false;
}

void UnitResizeTool::Cancel() {
    if (Unit* unit = selectUnit.Get())
        PutBack(*unit, false);
    selectUnit = nullptr;
    childUnits.clear();
}
