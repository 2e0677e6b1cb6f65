#pragma once
// The base of every object the level editor can place: its kind, its stored record and its place on
// the layered grid. Kinds derive from it and override the virtual hooks.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitData.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <functional>
#include <vector>

class LayerGrid;

class Unit : public engine::Behaviour {
public:
    UnitType type = UnitType::None;
    // Default size in cells of a new unit.
    engine::Vector2Int size{1, 1};
    // Only childable units count as children of a parent unit.
    bool childable = false;
    // Left out of the level file.
    bool dontSave = false;
    UnitData unitData;
    // Run-time link to the parent unit; the stored link is unitData.parentUid.
    engine::Ref<Unit> parentUnit;

    int32_t uid() const { return unitData.uid; }
    const GridRect& gridRect() const { return unitData.gridRect; }
    // A copy of the record; it shares the containers with the unit's own.
    UnitData GetUnitData() const { return unitData; }
    bool haveParent() const { return unitData.parentUid != 0; }

    // Places the unit's object at the world centre of its rectangle, keeping its depth.
    virtual void UpdateVisual();
    virtual void ValidateGridRect() {}
    virtual void MoveGridRectBy(engine::Vector2Int offset);
    virtual void AddToGrid(LayerGrid& grid);
    virtual void RemoveFromGrid(LayerGrid& grid);
    virtual UnitData CreateUnitDataForSaving();

    void SetGridRect(const GridRect& rect) { unitData.gridRect = rect; }
    void SetAndUpdate_GridRect(const GridRect& rect);
    void MoveGridRectTo(engine::Vector2Int start);
    void MoveAndUpdate_GridRectTo(engine::Vector2Int start);

    // The units on the own object and on the active objects below it; entries that are this unit or
    // not childable are none but kept, so indices match the lookup.
    std::vector<engine::Ref<Unit>> GetChildren() const;
    void ProcessChildren(const std::function<void(Unit&)>& callback) const;
    bool HaveChild() const;
};
