#pragma once
// The index of one grid layer: an unbounded plane of cells stored sparsely in fixed-size sectors, each
// cell holding the uids of the units that cover it, plus the layer's uid -> unit map in insertion order.
// A sector takes room in proportion to the cells it holds. Lookups are one hash probe and a search
// within the sector, and allocate nothing.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/LayerGridSector.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

class Unit;

// uid -> unit in insertion order; the first unit added under a uid stays, and erasing one keeps the
// order of the others. The entries lie in one array (an erased one leaves a hole until holes are the
// majority) found through an open-addressed table of indices, so that a layer of thousands of units
// is walked in order and freed as two blocks rather than two general-heap nodes per unit.
class UnitDictionary {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The entry under the uid (its unit may be gone), or null.
    const engine::Ref<Unit>* find(int32_t uid) const;
    // False, leaving the entry as it is, when the uid has one already.
    bool try_emplace(int32_t uid, Unit& unit);
    bool erase(int32_t uid);
    void clear();
    // Each entry in insertion order, as visit(uid, ref).
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (const Entry& entry : entries_)
            if (entry.unit.Identity())
                visit(entry.uid, entry.unit);
    }

private:
    struct Entry {
        int32_t uid;
        // Bound to no unit: a hole left by an erase.
        engine::Ref<Unit> unit;
    };
    struct Slot {
        int32_t uid;
        // Index in entries_ + 1; 0 for an empty slot.
        uint32_t entry;
    };
    std::size_t Home(int32_t uid) const;
    // The slot holding the uid, or the empty slot where it would go.
    std::size_t Probe(int32_t uid) const;
    // Rebuilds the table with room for `entries` at most half full.
    void Rehash(std::size_t entries);
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    // 32 - log2 of the table's size.
    int shift_ = 32;
};

class LayerGrid : public engine::Behaviour {
public:
    UnitLayer unitLayer = UnitLayer::None;
    engine::Vector2Int gridSizePerSector{16, 16};

    // A non-positive sector side is taken as 1, so that cell division stays defined.
    void Init(engine::Vector2Int gridSize, UnitLayer layer);
    int unitCount() const { return static_cast<int>(unitDictionary_.size()); }

    engine::Vector2Int GetSectorPos(int x, int y) const;
    engine::Vector2Int GetSectorPos(engine::Vector2Int cell) const { return GetSectorPos(cell.x, cell.y); }
    engine::Vector2Int GetPosInSector(int x, int y) const;
    engine::Vector2Int GetPosInSector(engine::Vector2Int cell) const {
        return GetPosInSector(cell.x, cell.y);
    }
    bool HaveGrid(engine::Vector2Int sector) const { return gridDictionary_.count(sector) != 0; }
    bool HaveGrid(int x, int y) const { return HaveGrid(engine::Vector2Int(x, y)); }
    LayerGridSector* GetGrid(engine::Vector2Int sector);
    LayerGridSector& GetOrCreateGrid(engine::Vector2Int sector);

    bool IsOccupy(engine::Vector2Int cell) const;
    bool IsOccupy(int x, int y) const { return IsOccupy(engine::Vector2Int(x, y)); }
    // Columns first (x outer); the first hit ends the test.
    bool IsOccupy(const GridRect& rect) const;
    bool TryGetUnit(int32_t uid, Unit*& unit) const;
    // The earliest added unit of the cell that is still there; uids without a live unit are skipped.
    bool TryGetUnit(engine::Vector2Int cell, Unit*& unit) const;
    bool IsUnitAtPos(engine::Vector2Int cell, const Unit& unit) const;
    // Appends the cell's units, in the cell's order, that the list does not hold yet.
    void CollectUnits(engine::Vector2Int cell, std::vector<Unit*>& list) const;
    // Each uid of the cell in order (one listed twice is called twice).
    void ProcessAllUnits(engine::Vector2Int cell, const std::function<void(Unit&)>& callback) const;
    // Every unit of the layer in insertion order.
    void ProcessAllUnits(const std::function<void(Unit&)>& callback) const;

    void SetValue(Unit& unit);
    void SetValue(Unit& unit, std::span<const GridRect> rects);
    // Refuses (with an error) a rectangle beyond the level limits, so no input can hang the grid.
    void SetUnitToGridRect(const Unit& unit, const GridRect& rect);
    void AddUnitToDictionary(Unit& unit);
    void Remove(Unit& unit);
    void Remove(Unit& unit, std::span<const GridRect> rects);
    // Emptied lists and sectors stay, so a unit moving back and forth does not reallocate.
    void RemoveUnitFromGridRect(const Unit& unit, const GridRect& rect);
    void RemoveUnitFromDictionary(const Unit& unit);
    void Clear();

    const UnitDictionary& unitDictionary() const { return unitDictionary_; }
    std::size_t sectorCount() const { return gridDictionary_.size(); }
    std::vector<Unit*> GetAllUnits() const;
    std::vector<Unit*> GetUnits(UnitType type) const;
    std::vector<Unit*> GenerateSavableUnitArray() const;

private:
    // Held while a walk runs: a change of the layer then throws instead of invalidating the walk.
    class WalkScope {
    public:
        explicit WalkScope(const LayerGrid& grid) : grid_(grid) { ++grid_.walkDepth_; }
        ~WalkScope() { --grid_.walkDepth_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        const LayerGrid& grid_;
    };
    void CheckNotWalking(const char* operation) const;
    LayerGridSector::Cell FindCell(engine::Vector2Int cell) const;
    // Calls visit(sector, x0, y0, x1, y1) with the rectangle's block in each sector it covers.
    template <class Visit>
    void ForEachBlock(const GridRect& rect, Visit&& visit) const;
    Unit* LiveUnit(int32_t uid) const;

    UnitDictionary unitDictionary_;
    std::unordered_map<engine::Vector2Int, LayerGridSector> gridDictionary_;
    mutable int walkDepth_ = 0;
};
