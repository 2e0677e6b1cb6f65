/*
 * Sends each unit to the grid of its type's layer, creating that grid on first use, and answers
 * queries by asking the live grids from the highest layer order down. Level events arrive through
 * Listeners() and end in the public set, remove, move and reparent methods. layerList_ fixes the
 * order of queries and walks, while layerDict_ finds a grid by layer. A placed unit has to be
 * removed before its type or rectangle changes and set again afterwards.
 */
#include "Vesk.LD.Runtime/model/LayerGridManager.h"

#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdEditFlowControl.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "Vesk.LD.Runtime/model/WorldGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <unordered_set>

using engine::Vector2Int;

const engine::ListenerTable& LayerGridManager::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LayerGridManager::OnSetUnitToGrid>("SetUnit", {LDEvent::SetUnitToGrid}),
        engine::On<&LayerGridManager::OnRemoveUnitFromGrid>("RemoveUnit", {LDEvent::RemoveUnitFromGrid}),
        engine::On<&LayerGridManager::OnMoveUnit>("MoveUnitTo", {LDEvent::MoveUnit}),
        engine::On<&LayerGridManager::OnSetUnitBackToLayer>("SetUnitBackToLayer",
                                                            {LDEvent::SetUnitBackToLayer}),
    };
    return table;
}

// Lets the ProcessUnits template in the header, where Unit is only declared, read a uid for its
// error message.
int32_t LayerGridManager::UnitUidOf(const Unit& unit) {
    return unit.uid();
}

// Returns a copy without the layers whose object is gone, so a callback that makes GetLayerGrid
// create a layer, and so reorder layerList_, does not break the walk in progress.
std::vector<LayerGrid*> LayerGridManager::LiveLayers() const {
    std::vector<LayerGrid*> result;
    result.reserve(layerList_.size());
    for (const auto& ref : layerList_)
        if (LayerGrid* grid = ref.Get())
            result.push_back(grid);
    return result;
}

// A dead reference in layerDict_ counts as no grid and is replaced, so even a plain lookup through
// this can add a scene object and change layerList_.
LayerGrid& LayerGridManager::GetLayerGrid(UnitLayer layer) {
    if (auto it = layerDict_.find(layer); it != layerDict_.end())
        if (LayerGrid* grid = it->second.Get())
            return *grid;
    engine::GameObject* object = engine::GameObject::Create(UnitLayerExtensions::GetName(layer));
    object->transform()->SetParent(transform(), true);
    object->transform()->SetAsLastSibling();
    LayerGrid* grid = object->AddComponent<LayerGrid>();
    grid->Init(gridSizePerSector, layer);
    layerDict_[layer] = engine::Ref<LayerGrid>(grid);
    // Dead references must go before the sort, whose comparison dereferences both sides unchecked.
    // The new grid is appended and then sorted in: with orders 5 and 1 listed, a layer of order 3
    // ends up between them.
    std::erase_if(layerList_,
                  [&](const engine::Ref<LayerGrid>& ref) { return !ref || ref->unitLayer == layer; });
    layerList_.emplace_back(grid);
    // Stable, so layers of equal order keep their creation order and saves stay reproducible.
    std::stable_sort(layerList_.begin(), layerList_.end(), [](const auto& a, const auto& b) {
        return UnitSettings::GetUnitLayerOrder(a->unitLayer) > UnitSettings::GetUnitLayerOrder(b->unitLayer);
    });
    return *grid;
}

LayerGrid& LayerGridManager::GetLayerGrid(UnitType type) {
    return GetLayerGrid(UnitSettings::GetLayer(type));
}

engine::Transform* LayerGridManager::GetLayerRoot(UnitType type) {
    return GetLayerGrid(type).transform();
}

// The grids are emptied while the list still leads to them; with the list cleared first,
// LiveLayers() would find nothing to empty.
void LayerGridManager::ClearData() {
    for (LayerGrid* grid : LiveLayers())
        grid->Clear();
    layerList_.clear();
    layerDict_.clear();
}

void LayerGridManager::ClearLayers() {
    engine::Transform* own = transform();
    // Counting up relies on Destroy leaving the children attached until the frame ends; were they
    // detached at once, the indices would shift and every second child would be skipped.
    for (int i = 0; i < own->childCount(); ++i)
        engine::Destroy(own->GetChild(i)->gameObject());
    if (tool && tool->worldGrid)
        tool->worldGrid->ResetLevelBounds();
    // With the references dropped now, a GetLayerGrid call later in the same frame builds a new
    // layer instead of returning one about to be destroyed.
    ClearData();
}

// Layers in the mask go to local z 0 and the others to layerOffset, keeping x and y; the flow
// control's object follows the Base layer's bit.
void LayerGridManager::PopUpLayers(UnitLayerMask mask) {
    for (LayerGrid* grid : LiveLayers()) {
        engine::Transform* t = grid->transform();
        engine::Vector3 p = t->localPosition();
        p.z = UnitLayerExtensions::Contains(mask, grid->unitLayer) ? 0.0f : layerOffset;
        t->SetLocalPosition(p);
    }
    if (tool && tool->editFlowControl) {
        engine::Transform* t = tool->editFlowControl->transform();
        engine::Vector3 p = t->localPosition();
        p.z = UnitLayerExtensions::Contains(mask, UnitLayer::Base) ? 0.0f : layerOffset;
        t->SetLocalPosition(p);
    }
}

// The bounds are updated after the unit has entered its grid, except in UeLoadLevel mode.
// RemoveUnit leaves them as they are.
void LayerGridManager::SetUnit(Unit* unit) {
    if (!unit)
        return;
    unit->AddToGrid(GetLayerGrid(unit->type));
    if (GameLauncher::GameMode != GameMode::UeLoadLevel)
        UpdateLevelBounds(*unit);
}

void LayerGridManager::RemoveUnit(Unit* unit) {
    if (unit)
        unit->RemoveFromGrid(GetLayerGrid(unit->type));
}

void LayerGridManager::MoveUnitTo(Unit* unit, Vector2Int newStart) {
    if (!unit)
        return;
    // Removal comes first because it needs the rectangle the unit was added with; once moved, the
    // unit would leave its uid behind in the old cells.
    RemoveUnit(unit);
    unit->MoveAndUpdate_GridRectTo(newStart);
    SetUnit(unit);
}

void LayerGridManager::SetUnitBackToLayer(Unit* unit) {
    if (!unit)
        return;
    engine::Transform* parent = nullptr;
    if (UnitTypeExtensions::IsPlayer(unit->type))
        parent = playerRootTF.Get();
    else
        parent = GetLayerRoot(unit->type);
    unit->transform()->SetParent(parent, true);
}

void LayerGridManager::UpdateLevelBounds(const Unit& unit) {
    if (unit.type == UnitType::LevelData)
        return;
    if (tool && tool->worldGrid)
        tool->worldGrid->UpdateLevelBounds(unit.gridRect());
}

// Each uid is looked up afresh and skipped when no live unit has it; one listed twice moves twice,
// so offset (1, 0) shifts it by 2. A unit may land on cells of one not moved yet, since a cell can
// hold several uids.
void LayerGridManager::OffsetUnits(std::span<const int32_t> uids, Vector2Int offset) {
    for (int32_t uid : uids) {
        Unit* unit = nullptr;
        if (!TryGetUnit(uid, unit))
            continue;
        RemoveUnit(unit);
        unit->MoveGridRectBy(offset);
        unit->UpdateVisual();
        SetUnit(unit);
    }
}

// The uids are collected before the first move, since each move takes a unit out of its grid and
// adds it again.
void LayerGridManager::OffsetAllUnits(Vector2Int offset) {
    std::vector<int32_t> uids;
    for (LayerGrid* grid : LiveLayers())
        for (Unit* unit : grid->GenerateSavableUnitArray())
            uids.push_back(unit->uid());
    OffsetUnits(uids, offset);
}

bool LayerGridManager::IsOccupy(Vector2Int cell, UnitLayerMask mask) const {
    for (const auto& ref : layerList_)
        if (const LayerGrid* grid = ref.Get())
            if (UnitLayerExtensions::Contains(mask, grid->unitLayer) && grid->IsOccupy(cell))
                return true;
    return false;
}

bool LayerGridManager::IsOccupy(const GridRect& rect, UnitLayerMask mask) const {
    for (const auto& ref : layerList_)
        if (const LayerGrid* grid = ref.Get())
            if (UnitLayerExtensions::Contains(mask, grid->unitLayer) && grid->IsOccupy(rect))
                return true;
    return false;
}

bool LayerGridManager::IsOccupy(UnitLayerMask mask) const {
    return IsOccupy(WorldGrid::CurrentPos, mask);
}

// Creates the layer's grid when there is none, hence not const; the mask overloads treat a layer
// without a grid as free.
bool LayerGridManager::IsOccupy(Vector2Int cell, UnitLayer layer) {
    return GetLayerGrid(layer).IsOccupy(cell);
}

bool LayerGridManager::IsOccupy(const GridRect& rect, UnitLayer layer) {
    return GetLayerGrid(layer).IsOccupy(rect);
}

// The unit's own cells are not left out: one already placed in a layer of its collision mask finds
// itself and counts as blocked.
bool LayerGridManager::IsOccupy(const Unit& unit, bool recursive) const {
    // A path is tested at its two end tiles only.
    if (const auto* path = dynamic_cast<const SplineBaseUnit*>(&unit))
        return path->IsOccupy(*this);
    const UnitLayerMask mask = UnitSettings::GetCollision(unit.type);
    if (IsOccupy(unit.gridRect(), mask))
        return true;
    if (!recursive)
        return false;
    bool occupied = false;
    unit.ProcessChildren([&](Unit& child) {
        if (!occupied && IsOccupy(child, true))
            occupied = true;
    });
    return occupied;
}

bool LayerGridManager::HasUnit(Vector2Int cell) const {
    return IsOccupy(cell, UnitLayerMask::All);
}

// Looks at the scene objects parented to the layers, not at grid entries, so a unit in a grid but
// parented elsewhere does not count.
bool LayerGridManager::HaveUnits() const {
    for (LayerGrid* grid : LiveLayers())
        if (grid->transform()->childCount() > 0)
            return true;
    return false;
}

bool LayerGridManager::TryGetUnit(int32_t uid, Unit*& unit) const {
    for (const auto& ref : layerList_)
        if (const LayerGrid* grid = ref.Get())
            if (grid->TryGetUnit(uid, unit))
                return true;
    unit = nullptr;
    return false;
}

bool LayerGridManager::TryGetUnit(Vector2Int cell, UnitLayerMask mask, Unit*& unit) const {
    for (const auto& ref : layerList_)
        if (const LayerGrid* grid = ref.Get())
            if (UnitLayerExtensions::Contains(mask, grid->unitLayer) && grid->TryGetUnit(cell, unit))
                return true;
    unit = nullptr;
    return false;
}

bool LayerGridManager::TryGetUnit(UnitLayerMask mask, Unit*& unit) const {
    return TryGetUnit(WorldGrid::CurrentPos, mask, unit);
}

bool LayerGridManager::TryGetUnit(Vector2Int cell, UnitLayer layer, Unit*& unit) {
    return GetLayerGrid(layer).TryGetUnit(cell, unit);
}

bool LayerGridManager::TryGetUnit(UnitLayer layer, Unit*& unit) {
    return TryGetUnit(WorldGrid::CurrentPos, layer, unit);
}

bool LayerGridManager::TryGetUnit(UnitType type, Unit*& unit) {
    const auto units = GetUnits(type);
    unit = units.empty() ? nullptr : units.front();
    return unit != nullptr;
}

std::vector<Unit*> LayerGridManager::TryGetUnits(Vector2Int cell) const {
    return GetUnits(cell, UnitLayerMask::All);
}

std::vector<Unit*> LayerGridManager::GetUnits(Vector2Int cell, UnitLayerMask mask) const {
    std::vector<Unit*> result;
    for (LayerGrid* grid : LiveLayers())
        if (UnitLayerExtensions::Contains(mask, grid->unitLayer))
            grid->CollectUnits(cell, result);
    return result;
}

std::vector<Unit*> LayerGridManager::GetUnits(UnitType type) {
    return GetLayerGrid(type).GetUnits(type);
}

bool LayerGridManager::IsUnitAtPos(Vector2Int cell, const Unit& unit) {
    return GetLayerGrid(unit.type).IsUnitAtPos(cell, unit);
}

engine::Bounds LayerGridManager::GetAllUnitsBound() const {
    GridRectBounds bounds;
    ProcessAllUnits([&](Unit& unit) {
        if (unit.type != UnitType::LevelData)
            bounds.Add(unit.gridRect());
    });
    return bounds.box;
}

void LayerGridManager::ProcessAllUnits(const std::function<void(Unit&)>& callback) const {
    ProcessAllUnits(UnitLayerMask::All, callback);
}

// A change to the layer being walked throws, so a callback that would move or remove its units has
// to gather them first and act after the walk.
void LayerGridManager::ProcessAllUnits(UnitLayerMask mask, const std::function<void(Unit&)>& callback) const {
    for (LayerGrid* grid : LiveLayers())
        if (UnitLayerExtensions::Contains(mask, grid->unitLayer))
            grid->ProcessAllUnits(callback);
}

void LayerGridManager::ProcessAllUnits(const GridRect& rect,
                                       const std::function<void(Unit&)>& callback) const {
    std::unordered_set<const Unit*> called;
    for (LayerGrid* grid : LiveLayers()) {
        // Testing the rectangle as a whole first spares a layer that is empty there the walk
        // below, which makes 10,000 calls for 100 by 100 cells.
        if (!grid->IsOccupy(rect))
            continue;
        for (int x = rect.minX(); x <= rect.maxX(); ++x)
            for (int y = rect.minY(); y <= rect.maxY(); ++y)
                grid->ProcessAllUnits(Vector2Int(x, y), [&](Unit& unit) {
                    // A 2 by 2 unit inside the rectangle turns up at four cells, but only the
                    // first insert succeeds, so the callback runs once.
                    if (called.insert(&unit).second)
                        callback(unit);
                });
    }
}
