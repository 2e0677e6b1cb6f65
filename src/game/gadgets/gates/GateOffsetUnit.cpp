/*
 * Keeps a gate's offset, the first stored point of its unit and the rail between the two ends in
 * step. Loading copies the stored point to the gate, while swapping the ends or moving the
 * destination ghost changes the gate first, then saves and lays the rail again. The ghost is a
 * clone shifted by the offset, and its place relative to this unit is read back as the new offset.
 * In play the children hang under the gate until reset returns them.
 */
#include "game/gadgets/gates/GateOffsetUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace {
constexpr int kEaseCount = 5;
}

void GateOffsetUnit::InitVector3Data(UnitData& record) {
    Unit::InitVector3Data(record);
    const PositionGate* shown = gate.Get();
    // Without a gate the record still gets a point, one unit straight up.
    record.vector3s = std::make_shared<std::vector<engine::Vector3>>(
        std::vector<engine::Vector3>{shown ? shown->toggleOffset : engine::Vector3(0, 1, 0)});
}

void GateOffsetUnit::LoadVector3Data() {
    PositionGate* shown = gate.Get();
    if (!shown || !unitData.vector3s || unitData.vector3s->empty())
        return;
    // Extra points are ignored here and kept in the record for the next save.
    const engine::Vector3 offset = unitData.vector3s->front();
    // Its length must be a number too: the move's duration and the rail divide by it.
    if (!std::isfinite(offset.magnitude())) {
        engine::Log::Warning("The gate {} stores an offset that is not a usable number; it keeps its own",
                             uid());
        return;
    }
    shown->toggleOffset = offset;
}

void GateOffsetUnit::SaveGateOffsetToUnitData() {
    const PositionGate* shown = gate.Get();
    if (!shown)
        return;
    // Only a missing or empty list is replaced; a longer one keeps its further points, as just the
    // first is written.
    if (!unitData.vector3s || unitData.vector3s->empty())
        unitData.vector3s = std::make_shared<std::vector<engine::Vector3>>(1);
    unitData.vector3s->front() = shown->toggleOffset;
}

bool GateOffsetUnit::ApplyEaseToggle(const std::string& key, int toggleIndex) {
    if (key != TOGGLE_EASE)
        return false;
    // The valid indexes are 0 to 4. A bad one still counts as handled, so the caller need not try
    // the key elsewhere.
    if (toggleIndex < 0 || toggleIndex >= kEaseCount) {
        engine::Log::Warning("The gate {} stores the ease type {}, which it does not have; its ease stays",
                             uid(), toggleIndex);
        return true;
    }
    if (PositionGate* shown = gate.Get())
        shown->SetEaseType(toggleIndex);
    return true;
}

void GateOffsetUnit::ShowRack(bool shown) {
    // Remembers the choice separately, because EnterPreviewState hides the rail without changing
    // it.
    rackShown_ = shown;
    if (PositionRack* rail = rack.Get())
        rail->gameObject()->SetActive(shown);
}

void GateOffsetUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_PREVIEW)
        SwapEnds();
}

void GateOffsetUnit::SwapEnds() {
    PositionGate* shown = gate.Get();
    if (!shown)
        return;
    // Taken before the offset is negated, since the move follows the old direction. A gate at cell
    // (3, 2) with an offset of (0, 4) cells goes to (3, 6), and the negated offset then leads back
    // to (3, 2).
    const engine::Vector2Int cells =
        WorldGrid::GetGridVector(engine::Vector2(shown->toggleOffset.x, shown->toggleOffset.y));
    GameUtil::Dispatch(this, LDEvent::MoveUnit, static_cast<Unit*>(this), gridRect().start + cells);
    shown->toggleOffset = -shown->toggleOffset;
    SaveGateOffsetToUnitData();
    shown->UpdateStartPos();
    UpdateRack();
    if (!MovesChildren())
        return;
    // Each child shifts by the same cells, so the layout around the gate is kept.
    ProcessChildren([cells](Unit& child) {
        GameUtil::Dispatch(&child, LDEvent::MoveUnit, &child, child.gridRect().start + cells);
    });
}

void GateOffsetUnit::UpdateRack() {
    PositionRack* rail = rack.Get();
    const PositionGate* shown = gate.Get();
    if (!rail || !shown)
        return;
    const engine::Vector3 at = transform()->position();
    rail->SetByPositons(at, at + shown->toggleOffset, gridRect().worldSize());
}

void GateOffsetUnit::EnterPreviewState() {
    if (PositionRack* rail = rack.Get())
        rail->gameObject()->SetActive(false);
}

Unit* GateOffsetUnit::GetDummyUnit() {
    const PositionGate* shown = gate.Get();
    if (!shown)
        return nullptr;
    Unit* copy = CloneUnit();
    auto* dummy = dynamic_cast<GateOffsetUnit*>(copy);
    if (!dummy)
        return copy;
    const engine::Vector2Int cells =
        WorldGrid::GetGridVector(engine::Vector2(shown->toggleOffset.x, shown->toggleOffset.y));
    // Both corners shift by the same cells, so the ghost keeps the size of the unit.
    GridRect moved = gridRect();
    moved.start = moved.start + cells;
    moved.end = moved.end + cells;
    dummy->SetAndUpdate_GridRect(moved);
    dummy->SetPreviewLook(true);
    if (PositionRack* rail = dummy->rack.Get())
        rail->gameObject()->SetActive(false);
    return dummy;
}

void GateOffsetUnit::SetDummyUnit(Unit* dummy) {
    PositionGate* shown = gate.Get();
    if (!shown || !dummy)
        return;
    // The reverse of GetDummyUnit: the distance from this unit to the ghost becomes the offset.
    shown->toggleOffset = dummy->gridRect().GetWorldPos() - gridRect().GetWorldPos();
    SaveGateOffsetToUnitData();
    UpdateRack();
}

void GateOffsetUnit::SetChildrenUnderGate() {
    if (PositionGate* shown = gate.Get())
        SetChildrenToParent(shown->transform());
}

void GateOffsetUnit::EnterPlayState() {
    if (PositionGate* shown = gate.Get())
        shown->UpdateStartPos();
    SetChildrenUnderGate();
}

void GateOffsetUnit::ResetState() {
    // The children are still under the gate here, so any move it makes in Reset carries them
    // before they are handed back.
    if (PositionGate* shown = gate.Get())
        shown->Reset();
    SetChildrenToParent(transform());
}
