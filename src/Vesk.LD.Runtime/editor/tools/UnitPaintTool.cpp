/*
 * Paints one unit per gesture. The press makes it over the single cell under the cursor, cursor
 * moves stretch its rectangle, and the release tests free cells, least size and edit limits in
 * that order. Until those pass the unit is held by selectUnit alone and is not on the layers, so
 * refusing it only means destroying it. The type and its collision mask are set as a pair, because
 * the occupancy tests use the mask of the type being made.
 */
#include "Vesk.LD.Runtime/editor/tools/UnitPaintTool.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/tools/LdEditLimits.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

const LayerGridManager* LayersOf(const engine::Ref<LdToolControl>& tool) {
    const LdToolControl* session = tool.Get();
    return session ? session->layerManager.Get() : nullptr;
}

} // namespace

void UnitPaintTool::SelectPrefab(UnitType type) {
    selectType = type;
    selectCollision = UnitSettings::GetCollision(type);
}

void UnitPaintTool::Enter() {
    // A unit left from a gesture without a release goes first; overwriting selectUnit would leave
    // it in the scene with nothing holding it.
    Cancel();
    LdToolControl* session = tool.Get();
    if (!session)
        return;
    drawRect = GridRect(WorldGrid::CurrentPos, WorldGrid::CurrentPos);
    Unit* unit = session->Instantiate(selectType);
    if (!unit)
        return;
    selectUnit = unit;
    unit->InitUnitData();
    unit->SetAndUpdate_GridRect(drawRect);
    LdCursor::Select(drawRect);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void UnitPaintTool::Hold() {
    Unit* unit = selectUnit.Get();
    if (!unit || !WorldGrid::CursorMoved)
        return;
    drawRect.end = WorldGrid::CurrentPos;
    LdCursor::Select(drawRect);
    unit->SetAndUpdate_GridRect(drawRect);
    const LayerGridManager* layers = LayersOf(tool);
    LdCursor::SetBorderValid(!layers || !layers->IsOccupy(unit->gridRect(), selectCollision));
}

Unit* UnitPaintTool::Exit() {
    WorldGrid::ResetCursorMoved();
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, true);
    Unit* unit = selectUnit.Get();
    // Let go before the tests, so a later Cancel or OnDestroy cannot destroy a unit that was kept.
    selectUnit = nullptr;
    LdToolControl* session = tool.Get();
    LayerGridManager* layers = session ? session->layerManager.Get() : nullptr;
    if (!unit || !layers)
        return nullptr;
    // Hold skips frames without a cursor move, so the end corner is taken once more and the tests
    // see the release cell.
    drawRect.end = WorldGrid::CurrentPos;
    unit->SetAndUpdate_GridRect(drawRect);
    if (layers->IsOccupy(unit->gridRect(), selectCollision)) {
        unit->DestroyObject();
        return nullptr;
    }
    if (unit->IsTooSmall()) {
        const engine::Vector2Int least = unit->size;
        TextNotification::Show(fmt::format("Min size: ({}, {})", least.x, least.y));
        unit->DestroyObject();
        return nullptr;
    }
    if (ld_edit_limits::Refuse(unit->gridRect(), layers, 1)) {
        unit->DestroyObject();
        return nullptr;
    }
    layers->SetUnit(unit);
    TextNotification::Show(fmt::format("Create {}", UnitTypeExtensions::GetName(unit->type)));
    if (LdEditCommandManager* history = session->commander.Get())
        history->RecordInstantiate(unit->unitData);
    GameUtil::Dispatch(this, LDEvent::CreateUnit, unit);
    return unit;
}

void UnitPaintTool::Cancel() {
    if (Unit* unit = selectUnit.Get())
        unit->DestroyObject();
    selectUnit = nullptr;
}
