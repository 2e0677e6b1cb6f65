/*
 * Keeps one preview unit at the cursor and, on release, makes a second unit from the preview's
 * data if the cells are free and the limits allow it. The preview is never put on the layers; it
 * serves as the shape to test and the data to copy. A change of type throws it away and builds
 * another. The offset from cursor to unit comes from the preview, so it has to be read again
 * whenever the preview's shape may change.
 */
#include "Vesk.LD.Runtime/editor/tools/UnitPlaceTool.h"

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
#include "engine/core/GameObject.h"

#include <fmt/format.h>

void UnitPlaceTool::UpdatePrefabByUnitType(UnitType type) {
    selectType = type;
    selectCollision = UnitSettings::GetCollision(type);
    // The old preview has to go first: CheckPreview keeps any preview it finds, whatever its type.
    ClearPreview();
    CheckPreview();
}

// Builds a preview only when there is none, so Hover can call it each time; the type None gives no
// preview.
void UnitPlaceTool::CheckPreview() {
    if (preview)
        return;
    LdToolControl* session = tool.Get();
    if (!session || selectType == UnitType::None)
        return;
    Unit* made = session->Instantiate(selectType);
    if (!made)
        return;
    made->InitUnitData();
    made->gameObject()->SetActive(true);
    made->EnterPreviewState();
    preview = made;
    unitOffsetToCursor = made->centerOffset();
    MovePreviewToCursor();
}

void UnitPlaceTool::MovePreviewToCursor() {
    if (Unit* shown = preview.Get())
        shown->MoveAndUpdate_GridRectTo(WorldGrid::CurrentPos + unitOffsetToCursor);
}

void UnitPlaceTool::Hover() {
    CheckPreview();
    Unit* shown = preview.Get();
    if (!shown)
        return;
    MovePreviewToCursor();
    const LdToolControl* session = tool.Get();
    const LayerGridManager* layers = session ? session->layerManager.Get() : nullptr;
    if (layers && layers->IsOccupy(shown->gridRect(), selectCollision))
        LdCursor::SetBorderValid(false);
    else
        LdCursor::ResetBorderColor();
    LdCursor::Select(shown->gridRect());
}

Unit* UnitPlaceTool::Exit() {
    WorldGrid::ResetCursorMoved();
    Unit* shown = preview.Get();
    LdToolControl* session = tool.Get();
    LayerGridManager* layers = session ? session->layerManager.Get() : nullptr;
    if (!shown || !layers)
        return nullptr;
    MovePreviewToCursor();
    if (layers->IsOccupy(shown->gridRect(), selectCollision))
        return nullptr;
    if (ld_edit_limits::Refuse(shown->gridRect(), layers, 1))
        return nullptr;
    Unit* unit = session->Instantiate(selectType);
    if (!unit)
        return nullptr;
    // The rectangle travels with the copied data: nothing else here gives the new unit a position
    // before SetUnit.
    unit->CopyUnitData(shown->unitData);
    TextNotification::Show(fmt::format("Create {}", UnitTypeExtensions::GetName(selectType)));
    layers->SetUnit(unit);
    if (LdEditCommandManager* history = session->commander.Get())
        history->RecordInstantiate(unit->unitData);
    GameUtil::Dispatch(this, LDEvent::CreateUnit, unit);
    // Hidden because it lies over the unit just made. Hover moves an existing preview but does not
    // show it, so it stays hidden until SetPreviewVisible(true) or a rebuild.
    SetPreviewVisible(false);
    return unit;
}

void UnitPlaceTool::QuickToggle() {
    Unit* shown = preview.Get();
    if (!shown)
        return;
    shown->QuickToggle();
    // The toggle may change the size and with it the centre, so the offset is renewed before Hover
    // places the preview.
    unitOffsetToCursor = shown->centerOffset();
    Hover();
}

void UnitPlaceTool::SetPreviewVisible(bool visible) {
    if (Unit* shown = preview.Get())
        shown->gameObject()->SetActive(visible);
}

void UnitPlaceTool::ClearPreview() {
    if (Unit* shown = preview.Get()) {
        shown->gameObject()->SetActive(false);
        shown->DestroyObject();
    }
    preview = nullptr;
}
