#pragma once
// The index of every unit of the open level: one sparse grid per layer, each on a scene object of its
// own under the manager, kept in layer order (highest first). Answers occupancy and lookups over layer
// masks, walks units, keeps unit objects under their layers and grows the level bounds.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Bounds.h"
#include "engine/math/VectorInt.h"

#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

class LdToolControl;
class Unit;
namespace engine {
class Transform;
}

using UnitLayerDictionary = std::unordered_map<UnitLayer, engine::Ref<LayerGrid>>;

class LayerGridManager : public engine::EventListener {
public:
    static constexpr float layerOffset = 30.0f;

    engine::Ref<LdToolControl> tool;
    engine::Ref<engine::Transform> playerRootTF;
    engine::Vector2Int gridSizePerSector{16, 16};

    LayerGrid& GetLayerGrid(UnitLayer layer);
    LayerGrid& GetLayerGrid(UnitType type);
    engine::Transform* GetLayerRoot(UnitType type);
    const std::vector<engine::Ref<LayerGrid>>& layerList() const { return layerList_; }
    virtual void ClearData();
    // The layer objects go at the end of the frame; the grids are emptied at once.
    virtual void ClearLayers();
    void PopUpLayers(UnitLayerMask mask);

    void SetUnit(Unit* unit);
    void RemoveUnit(Unit* unit);
    void MoveUnitTo(Unit* unit, engine::Vector2Int newStart);
    void SetUnitBackToLayer(Unit* unit);
    void UpdateLevelBounds(const Unit& unit);
    void OffsetUnits(std::span<const int32_t> uids, engine::Vector2Int offset);
    void OffsetAllUnits(engine::Vector2Int offset);

    bool IsOccupy(engine::Vector2Int cell, UnitLayerMask mask) const;
    bool IsOccupy(const GridRect& rect, UnitLayerMask mask) const;
    bool IsOccupy(UnitLayerMask mask) const;
    bool IsOccupy(engine::Vector2Int cell, UnitLayer layer);
    bool IsOccupy(const GridRect& rect, UnitLayer layer);
    // Against the layers the unit's layer may not overlap; with `recursive`, its child units too.
    bool IsOccupy(const Unit& unit, bool recursive) const;
    bool HasUnit(engine::Vector2Int cell) const;
    bool HaveUnits() const;

    bool TryGetUnit(int32_t uid, Unit*& unit) const;
    bool TryGetUnit(engine::Vector2Int cell, UnitLayerMask mask, Unit*& unit) const;
    bool TryGetUnit(UnitLayerMask mask, Unit*& unit) const;
    bool TryGetUnit(engine::Vector2Int cell, UnitLayer layer, Unit*& unit);
    bool TryGetUnit(UnitLayer layer, Unit*& unit);
    bool TryGetUnit(UnitType type, Unit*& unit);
    std::vector<Unit*> TryGetUnits(engine::Vector2Int cell) const;
    std::vector<Unit*> GetUnits(engine::Vector2Int cell, UnitLayerMask mask) const;
    std::vector<Unit*> GetUnits(UnitType type);
    bool IsUnitAtPos(engine::Vector2Int cell, const Unit& unit);
    // In cell units; the zero box without units; the level-data unit is left out.
    engine::Bounds GetAllUnitsBound() const;

    void ProcessAllUnits(const std::function<void(Unit&)>& callback) const;
    void ProcessAllUnits(UnitLayerMask mask, const std::function<void(Unit&)>& callback) const;
    // Each unit covering a cell of the rectangle once, over all layers.
    void ProcessAllUnits(const GridRect& rect, const std::function<void(Unit&)>& callback) const;
    // Every unit of the type must be a T: the walk stops with an error at one that is not.
    template <class T>
    void ProcessUnits(UnitType type, const std::function<void(T&)>& callback) {
        for (Unit* unit : GetUnits(type)) {
            T* typed = dynamic_cast<T*>(unit);
            if (!typed) {
                engine::Log::Error("LayerGridManager: unit {} of type {} is not the class the walk asks for",
                                   UnitUidOf(*unit), UnitTypeExtensions::GetName(type));
                return;
            }
            callback(*typed);
        }
    }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void OnSetUnitToGrid(Unit* unit) { SetUnit(unit); }
    void OnRemoveUnitFromGrid(Unit* unit) { RemoveUnit(unit); }
    void OnMoveUnit(Unit* unit, engine::Vector2Int start) { MoveUnitTo(unit, start); }
    void OnSetUnitBackToLayer(Unit* unit) { SetUnitBackToLayer(unit); }
    static int32_t UnitUidOf(const Unit& unit);
    std::vector<LayerGrid*> LiveLayers() const;

    std::vector<engine::Ref<LayerGrid>> layerList_;
    UnitLayerDictionary layerDict_;
};
