#include "Vesk.LD.Runtime/library/map/MdToolUpdateLoop.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/library/MDEvent.h"
#include "Vesk.LD.Runtime/library/map/MdUnit.h"
#include "engine/core/StaticReset.h"

#include <algorithm>

bool MdToolUpdateLoop::HaveChanges = false;

namespace {
[[maybe_unused]] const bool kReset =
    engine::StaticReset::Register([] { MdToolUpdateLoop::HaveChanges = false; });
}

void MdToolUpdateLoop::Enter(bool /*resume*/) {
    running_ = true;
}

void MdToolUpdateLoop::Exit() {
    running_ = false;
}

bool MdToolUpdateLoop::InGroup(const MdUnit* unit) const {
    if (!unit)
        return false;
    const auto units = GroupUnits();
    return units.size() >= 2 && std::find(units.begin(), units.end(), unit) != units.end();
}

std::vector<MdUnit*> MdToolUpdateLoop::GroupUnits() const {
    std::vector<MdUnit*> units;
    for (const auto& ref : groupSelectUnits)
        if (MdUnit* unit = ref.Get())
            units.push_back(unit);
    return units;
}

void MdToolUpdateLoop::DropDeadUnits() {
    std::erase_if(groupSelectUnits, [](const engine::Ref<MdUnit>& unit) { return !unit.Get(); });
    if (!selectedUnit.Get())
        selectedUnit = nullptr;
}

void MdToolUpdateLoop::ClearSelection() {
    groupSelectUnits.clear();
    selectedUnit = nullptr;
}

void MdToolUpdateLoop::ConfirmDeletGroupUnit() {
    const auto units = GroupUnits();
    if (units.empty())
        return;
    // One dispatch deletes the whole group; the rest of the members would be gone by then.
    GameUtil::Dispatch(this, MDEvent::DeleteUnit, units.front());
    ClearSelection();
}
