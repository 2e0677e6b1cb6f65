#include "game/flow/level/ZuriLdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/CameraBoundsUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/Unit.h"

void ZuriLdEditFlowControl::UpdateByUnitData(UnitData record) {
    Unit* unit = nullptr;
    if (record.type == UnitType::PlayerKitty)
        unit = kittyUnit.Get();
    else if (record.type == UnitType::PlayerToast)
        unit = toastUnit.Get();
    if (!unit)
        return;
    unit->SetUnitData(record);
    Place(*unit);
}

void ZuriLdEditFlowControl::OnCreateLevel() {
    if (Unit* kitty = kittyUnit.Get()) {
        kitty->InitUnitData();
        kitty->MoveAndUpdate_GridRectTo(KITTY_START_CELL);
        Place(*kitty);
    }
    if (Unit* toast = toastUnit.Get()) {
        toast->InitUnitData();
        toast->MoveAndUpdate_GridRectTo(TOAST_START_CELL);
        Place(*toast);
    }
}

void ZuriLdEditFlowControl::Place(Unit& unit) {
    if (LayerGridManager* grid = layerGridManager.Get())
        grid->SetUnit(&unit);
    unit.ResetState();
}

void ZuriLdEditFlowControl::OnPlayLevelPostProcess(LayerGridManager& layers) {
    std::vector<Unit*> checkPoints = layers.GetUnits(UnitType::PlayerCheckPoint);
    const std::vector<Unit*> clonePoints = layers.GetUnits(UnitType::ToastCloneCheckPoint);
    checkPoints.insert(checkPoints.end(), clonePoints.begin(), clonePoints.end());
    std::vector<Unit*> hints = layers.GetUnits(UnitType::HintSprite);
    layers.ProcessUnits<CameraBoundsUnit>(UnitType::CameraBounds, [&](CameraBoundsUnit& room) {
        room.SearchAndAssignCheckPoint(checkPoints);
        room.SearchAndAssignHint(hints);
    });
}
