/*
 * Runs every rectangle change through Edit, so the three operations differ only in the rectangle
 * they compute and share one order of events.
 */
#include "Vesk.LD.Runtime/model/UnitUtil.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/Unit.h"

namespace {

template <class Change>
void Edit(Unit& unit, Change&& change) {
    // Has to come before change(): a listener that reads the unit's rectangle here still sees the
    // old one, and the later events see the new one.
    GameUtil::Dispatch(&unit, LDEvent::RemoveUnitFromGrid, &unit);
    change();
    GameUtil::Dispatch(&unit, LDEvent::SetUnitToGrid, &unit);
    GameUtil::Dispatch(&unit, LDEvent::RefreshUnitSelection, &unit);
}

} // namespace

void UnitUtil::DoFlipHVAction(Unit& unit) {
    Edit(unit, [&] { unit.SetAndUpdate_GridRect(unit.gridRect().GetFlipHV().Calibrate()); });
}

void UnitUtil::DoRotateClockwise90Action(Unit& unit) {
    Edit(unit, [&] {
        // Tested inside the change, so a 2 by 2 unit skips the rotation, while a 3 by 1 unit is
        // turned and calibrated.
        if (unit.gridRect().width() != unit.gridRect().height())
            unit.SetAndUpdate_GridRect(unit.gridRect().GetRotateClockwise90().Calibrate());
    });
}

void UnitUtil::ScaleUnit(Unit& unit, engine::Vector2Int toSize) {
    Edit(unit, [&] { unit.SetAndUpdate_GridRect(unit.gridRect().GetNewSizeRect(toSize)); });
}
