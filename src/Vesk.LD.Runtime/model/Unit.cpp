#include "Vesk.LD.Runtime/model/Unit.h"

#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void Unit::UpdateVisual() {
    const engine::Vector3 centre = gridRect().GetWorldPos();
    engine::Transform* own = transform();
    own->SetPosition({centre.x, centre.y, own->position().z});
}

void Unit::MoveGridRectBy(engine::Vector2Int offset) {
    unitData.gridRect.MoveByOffset(offset);
}

void Unit::AddToGrid(LayerGrid& grid) {
    grid.SetValue(*this);
}

void Unit::RemoveFromGrid(LayerGrid& grid) {
    grid.Remove(*this);
}

UnitData Unit::CreateUnitDataForSaving() {
    return unitData;
}

void Unit::SetAndUpdate_GridRect(const GridRect& rect) {
    SetGridRect(rect);
    ValidateGridRect();
    UpdateVisual();
}

void Unit::MoveGridRectTo(engine::Vector2Int start) {
    MoveGridRectBy(start - gridRect().start);
}

void Unit::MoveAndUpdate_GridRectTo(engine::Vector2Int start) {
    MoveGridRectTo(start);
    UpdateVisual();
}

std::vector<engine::Ref<Unit>> Unit::GetChildren() const {
    std::vector<engine::Ref<Unit>> result;
    for (Unit* found : GetComponentsInChildren<Unit>()) {
        const bool self = found == this || (uid() != 0 && found->uid() == uid());
        result.emplace_back(self || !found->childable ? nullptr : found);
    }
    return result;
}

void Unit::ProcessChildren(const std::function<void(Unit&)>& callback) const {
    for (const auto& child : GetChildren())
        if (Unit* unit = child.Get())
            callback(*unit);
}

bool Unit::HaveChild() const {
    for (const auto& child : GetChildren())
        if (child)
            return true;
    return false;
}
