#pragma once
// The base of path units (tubes, wires, follow paths): an ordered list of 2 × 2-cell tiles stored as
// the unit's points, a spline through the tile centres, the inner tiles on the grid and two end units
// on the first and last tile. A trigger source with room for one target.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"

#include <array>
#include <optional>
#include <vector>

class LayerGridManager;
namespace engine {
class Spline;
}

class SplineBaseUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr float zOffset = 0.0001f;
    static constexpr const char* TOGGLE_HEAD_STYLE = "head style";
    static constexpr const char* TOGGLE_TAIL_STYLE = "tail style";
    static constexpr const char* TOGGLE_HEAD_OFFSET = "head offset";
    static constexpr const char* TOGGLE_TAIL_OFFSET = "tail offset";
    static constexpr std::array<float, 3> OffsetList{-0.5f, 0.0f, 0.5f};

    int tileSize = 2;
    engine::Ref<engine::Spline> splineCPU;
    engine::Ref<::TriggerSource> triggerSource;
    std::array<engine::Ref<SplineHeadUnit>, 2> headUnits;
    std::optional<std::vector<GridRect>> coordinateList;
    bool rebuildThisFrame = false;

    ::TriggerSource* TriggerSource() override { return triggerSource.Get(); }
    int MaxTargetCount() const override { return 1; }
    Unit* unit() override { return this; }

    virtual void SetCoordinateList(std::vector<GridRect> list);
    virtual void UpdateSpline(const std::optional<std::vector<GridRect>>& tiles);
    virtual void SwitchHeadAndTailVisual();

    void SaveVector3Data();
    void LoadVector3Data() override;
    std::vector<GridRect> GetBodyCoordinateListForLayerGrid() const;
    std::vector<GridRect> GetBodyCoordinateListForUndo() const;
    // The end offset of a state; a state from a file outside the list leaves the end on its tile.
    float GetToggleOffset(const std::string& key) const;
    void UpdateVisual() override { UpdateSpline(coordinateList); }
    void MoveGridRectBy(engine::Vector2Int offset) override;
    void AddToGrid(LayerGrid& grid) override;
    void RemoveFromGrid(LayerGrid& grid) override;
    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    bool IsHeadStartUnit(const SplineHeadUnit* head) const;
    bool IsHeadBelong(const SplineHeadUnit* head) const;
    bool IsInsideHeadBelong(engine::Vector2Int cell, SplineHeadUnit*& head) const;
    bool IsOccupy(const LayerGridManager& manager) const;
    void SetHoverHighLight(bool on) override;
    void SetHighLight(bool on) override;
    void MarkDirty() override;
};
