/*
 * Records which units cover which cells of one layer. The plane is cut into sectors of equal size
 * that are created when something is first placed in them; cells hold uids, and a separate
 * dictionary turns a uid into its unit. Placing and removing therefore touch both the sectors and
 * the dictionary, and a lookup by cell goes through both in turn. While a walk over the units
 * runs, calls that change the grid throw. The second half is the dictionary: an open-addressed
 * slot table that points into a list of entries.
 */
#include "Vesk.LD.Runtime/model/LayerGrid.h"

#include "Vesk.LD.Runtime/model/LevelLimits.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using engine::Mathf;
using engine::Vector2Int;

namespace {

bool RectAllowed(const GridRect& rect) {
    return LevelLimits::RectWithin(rect.start.x, rect.start.y, rect.end.x, rect.end.y);
}

// Tests the rectangle before it is written to sectors and logs a refusal, so callers only have to
// skip it.
bool PlaceAllowed(const Unit& unit, const GridRect& rect) {
    if (RectAllowed(rect))
        return true;
    engine::Log::Error("LayerGrid: {} of unit {} is beyond the level limits; not placed", rect.ToString(),
                       unit.uid());
    return false;
}

} // namespace

void LayerGrid::Init(Vector2Int gridSize, UnitLayer layer) {
    // Sizes below 1 become 1, since the sector arithmetic divides by them.
    gridSizePerSector = {gridSize.x > 0 ? gridSize.x : 1, gridSize.y > 0 ? gridSize.y : 1};
    unitLayer = layer;
    CheckNotWalking("Init");
    unitDictionary_.clear();
    gridDictionary_.clear();
}

// Rounds towards minus infinity, so negative cells get sectors of their own: with a width of 16, x
// = -1 lies in sector -1 at position 15, and x = 16 in sector 1 at position 0.
Vector2Int LayerGrid::GetSectorPos(int x, int y) const {
    return {Mathf::FloorDiv(x, gridSizePerSector.x), Mathf::FloorDiv(y, gridSizePerSector.y)};
}

Vector2Int LayerGrid::GetPosInSector(int x, int y) const {
    return {Mathf::FloorMod(x, gridSizePerSector.x), Mathf::FloorMod(y, gridSizePerSector.y)};
}

LayerGridSector* LayerGrid::GetGrid(Vector2Int sector) {
    auto it = gridDictionary_.find(sector);
    return it == gridDictionary_.end() ? nullptr : &it->second;
}

// Only placing uses this; lookups and removals leave a missing sector missing.
LayerGridSector& LayerGrid::GetOrCreateGrid(Vector2Int sector) {
    auto it = gridDictionary_.find(sector);
    if (it == gridDictionary_.end())
        it = gridDictionary_.emplace(sector, LayerGridSector(gridSizePerSector)).first;
    return it->second;
}

// A sector that does not exist gives an empty cell, the same answer as a cell without units.
LayerGridSector::Cell LayerGrid::FindCell(Vector2Int cell) const {
    auto it = gridDictionary_.find(GetSectorPos(cell));
    if (it == gridDictionary_.end())
        return {};
    const Vector2Int pos = GetPosInSector(cell);
    return it->second.At(pos.x, pos.y);
}

// Splits a rectangle into one block per sector and passes each in positions local to its sector,
// both ends included. With a width of 16, x from -3 to 20 gives 13 to 15 in sector -1, 0 to 15 in
// sector 0 and 0 to 4 in sector 1. A visitor that returns true ends the whole walk.
template <class Visit>
void LayerGrid::ForEachBlock(const GridRect& rect, Visit&& visit) const {
    const int w = gridSizePerSector.x, h = gridSizePerSector.y;
    const Vector2Int lo = GetSectorPos(rect.minX(), rect.minY());
    const Vector2Int hi = GetSectorPos(rect.maxX(), rect.maxY());
    for (int sx = lo.x; sx <= hi.x; ++sx) {
        for (int sy = lo.y; sy <= hi.y; ++sy) {
            const int x0 = std::max(rect.minX() - sx * w, 0), x1 = std::min(rect.maxX() - sx * w, w - 1);
            const int y0 = std::max(rect.minY() - sy * h, 0), y1 = std::min(rect.maxY() - sy * h, h - 1);
            if (visit(Vector2Int(sx, sy), x0, y0, x1, y1))
                return;
        }
    }
}

// Null both for an unknown uid and for a unit that its reference no longer finds, so callers need
// one test for the two cases.
Unit* LayerGrid::LiveUnit(int32_t uid) const {
    const engine::Ref<Unit>* ref = unitDictionary_.find(uid);
    return ref ? ref->Get() : nullptr;
}

bool LayerGrid::IsOccupy(Vector2Int cell) const {
    return FindCell(cell).hasValue();
}

bool LayerGrid::IsOccupy(const GridRect& rect) const {
    if (!RectAllowed(rect)) {
        engine::Log::Error("LayerGrid: {} is beyond the level limits", rect.ToString());
        return false;
    }
    // Sector by sector, so each sector costs one probe; within a sector columns come first, and the
    // answer is the same as a plain column walk.
    bool found = false;
    ForEachBlock(rect, [&](Vector2Int sector, int x0, int y0, int x1, int y1) {
        auto it = gridDictionary_.find(sector);
        found = it != gridDictionary_.end() && it->second.AnyValue(x0, y0, x1, y1);
        return found;
    });
    return found;
}

bool LayerGrid::TryGetUnit(int32_t uid, Unit*& unit) const {
    unit = LiveUnit(uid);
    return unit != nullptr;
}

// Takes the first uid in the cell that still leads to a unit; those without one are passed over.
bool LayerGrid::TryGetUnit(Vector2Int cell, Unit*& unit) const {
    unit = nullptr;
    const LayerGridSector::Cell uids = FindCell(cell);
    for (std::size_t i = 0; i < uids.count() && !unit; ++i)
        unit = LiveUnit(uids[i]);
    return unit != nullptr;
}

bool LayerGrid::IsUnitAtPos(Vector2Int cell, const Unit& unit) const {
    return FindCell(cell).Contains(unit.uid());
}

// Appends to the list without clearing it and leaves out units already in it, so a caller can
// gather several cells and get a unit that spans them once.
void LayerGrid::CollectUnits(Vector2Int cell, std::vector<Unit*>& list) const {
    const LayerGridSector::Cell uids = FindCell(cell);
    for (std::size_t i = 0; i < uids.count(); ++i) {
        Unit* unit = LiveUnit(uids[i]);
        if (unit && std::find(list.begin(), list.end(), unit) == list.end())
            list.push_back(unit);
    }
}

// The callback must not place or remove units in this grid: the walk scope makes such calls throw.
// Code that has to do so can loop over the result of GetAllUnits() instead.
void LayerGrid::ProcessAllUnits(Vector2Int cell, const std::function<void(Unit&)>& callback) const {
    const LayerGridSector::Cell uids = FindCell(cell);
    WalkScope walk(*this);
    for (std::size_t i = 0; i < uids.count(); ++i)
        if (Unit* unit = LiveUnit(uids[i]))
            callback(*unit);
}

void LayerGrid::ProcessAllUnits(const std::function<void(Unit&)>& callback) const {
    WalkScope walk(*this);
    unitDictionary_.ForEach([&](int32_t, const engine::Ref<Unit>& ref) {
        if (Unit* unit = ref.Get())
            callback(*unit);
    });
}

void LayerGrid::SetValue(Unit& unit) {
    SetUnitToGridRect(unit, unit.gridRect());
    AddUnitToDictionary(unit);
}

// Collects the blocks of all rectangles first and then hands them over grouped by sector. The
// pointers gathered here must stay valid while later rectangles create more sectors, so
// gridDictionary_ has to be a map that does not move its values on insertion.
void LayerGrid::SetValue(Unit& unit, std::span<const GridRect> rects) {
    CheckNotWalking("SetUnitToGridRect");
    // A unit of many small rectangles (a camera bound's border is one per cell) gives each sector all
    // of its blocks at once, so the sector makes room for them in one pass instead of one per cell.
    std::vector<std::pair<LayerGridSector*, LayerGridSector::Block>> blocks;
    for (const GridRect& rect : rects) {
        if (!PlaceAllowed(unit, rect))
            continue;
        ForEachBlock(rect, [&](Vector2Int sector, int x0, int y0, int x1, int y1) {
            blocks.emplace_back(&GetOrCreateGrid(sector), LayerGridSector::Block{x0, y0, x1, y1});
            return false;
        });
    }
    // Brings the blocks of one sector together. std::less gives a total order even for pointers to
    // unrelated objects, and the stable sort keeps the blocks of a sector in the order of their
    // rectangles.
    std::stable_sort(blocks.begin(), blocks.end(),
                     [](const auto& a, const auto& b) { return std::less<>()(a.first, b.first); });
    std::vector<LayerGridSector::Block> run;
    // The inner loop advances i past the whole run, so each sector gets a single Add() call.
    for (std::size_t i = 0; i < blocks.size();) {
        run.clear();
        LayerGridSector* sector = blocks[i].first;
        for (; i < blocks.size() && blocks[i].first == sector; ++i)
            run.push_back(blocks[i].second);
        sector->Add(run, unit.uid());
    }
    AddUnitToDictionary(unit);
}

void LayerGrid::SetUnitToGridRect(const Unit& unit, const GridRect& rect) {
    CheckNotWalking("SetUnitToGridRect");
    if (!PlaceAllowed(unit, rect))
        return;
    ForEachBlock(rect, [&](Vector2Int sector, int x0, int y0, int x1, int y1) {
        GetOrCreateGrid(sector).Add(x0, y0, x1, y1, unit.uid());
        return false;
    });
}

// A uid that is already in the dictionary keeps its entry, so adding the same unit again changes
// nothing.
void LayerGrid::AddUnitToDictionary(Unit& unit) {
    CheckNotWalking("AddUnitToDictionary");
    unitDictionary_.try_emplace(unit.uid(), unit);
}

// Reads the rectangle the unit has now, so call it before the unit moves or changes size;
// otherwise the uid stays behind in the old cells.
void LayerGrid::Remove(Unit& unit) {
    RemoveUnitFromGridRect(unit, unit.gridRect());
    RemoveUnitFromDictionary(unit);
}

// The rectangles must cover those the unit was placed with, since only their cells are cleared.
void LayerGrid::Remove(Unit& unit, std::span<const GridRect> rects) {
    for (const GridRect& rect : rects)
        RemoveUnitFromGridRect(unit, rect);
    RemoveUnitFromDictionary(unit);
}

void LayerGrid::RemoveUnitFromGridRect(const Unit& unit, const GridRect& rect) {
    CheckNotWalking("RemoveUnitFromGridRect");
    if (!RectAllowed(rect)) {
        engine::Log::Error("LayerGrid: {} of unit {} is beyond the level limits; nothing removed",
                           rect.ToString(), unit.uid());
        return;
    }
    ForEachBlock(rect, [&](Vector2Int sector, int x0, int y0, int x1, int y1) {
        // A sector that was never created holds nothing to remove, so it is skipped instead of
        // being made.
        if (LayerGridSector* grid = GetGrid(sector))
            grid->Remove(x0, y0, x1, y1, unit.uid());
        return false;
    });
}

void LayerGrid::RemoveUnitFromDictionary(const Unit& unit) {
    CheckNotWalking("RemoveUnitFromDictionary");
    unitDictionary_.erase(unit.uid());
}

void LayerGrid::Clear() {
    CheckNotWalking("Clear");
    gridDictionary_.clear();
    unitDictionary_.clear();
}

// Returns a list of its own, so the grid may be changed while the caller loops over it. The
// pointers do not keep the units alive.
std::vector<Unit*> LayerGrid::GetAllUnits() const {
    std::vector<Unit*> result;
    unitDictionary_.ForEach([&](int32_t, const engine::Ref<Unit>& ref) {
        if (Unit* unit = ref.Get())
            result.push_back(unit);
    });
    return result;
}

std::vector<Unit*> LayerGrid::GetUnits(UnitType type) const {
    std::vector<Unit*> result;
    unitDictionary_.ForEach([&](int32_t, const engine::Ref<Unit>& ref) {
        if (Unit* unit = ref.Get(); unit && unit->type == type)
            result.push_back(unit);
    });
    return result;
}

std::vector<Unit*> LayerGrid::GenerateSavableUnitArray() const {
    std::vector<Unit*> result;
    unitDictionary_.ForEach([&](int32_t, const engine::Ref<Unit>& ref) {
        if (Unit* unit = ref.Get(); unit && !unit->dontSave)
            result.push_back(unit);
    });
    return result;
}

// Adding or erasing entries during a walk could move or drop the ones being visited. The depth is
// a count, which leaves room for a walk inside another.
void LayerGrid::CheckNotWalking(const char* operation) const {
    if (walkDepth_ > 0)
        throw std::logic_error(std::string("LayerGrid: ") + operation + " on " +
                               UnitLayerExtensions::GetName(unitLayer) + " while a walk of it runs");
}

// ---- The uid -> unit dictionary -------------------------------------------------------------------

std::size_t UnitDictionary::Home(int32_t uid) const {
    // Fibonacci hashing: the product's top bits, so that uids made one after another, or all even,
    // still spread over the table.
    return std::size_t((uint32_t(uid) * 0x9E3779B1u) >> shift_);
}

// Finds the slot that holds the uid or, failing that, the free slot where it would go. The table
// must not be empty, and its size must be a power of two for the mask to wrap the index. The
// search ends because try_emplace() keeps at least half of the slots free.
std::size_t UnitDictionary::Probe(int32_t uid) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(uid);
    while (slots_[i].entry != 0 && slots_[i].uid != uid)
        i = (i + 1) & mask;
    return i;
}

// The pointer leads into entries_, so it holds only until the dictionary next changes.
const engine::Ref<Unit>* UnitDictionary::find(int32_t uid) const {
    // Also covers a table that has no slots yet, which Probe() could not handle.
    if (count_ == 0)
        return nullptr;
    const Slot& slot = slots_[Probe(uid)];
    // A slot stores the entry's index plus one, which leaves 0 to mean free and lets 0 be a valid
    // uid.
    return slot.entry == 0 ? nullptr : &entries_[slot.entry - 1].unit;
}

bool UnitDictionary::try_emplace(int32_t uid, Unit& unit) {
    if (find(uid))
        return false;
    // Keeps the table at most half full: 16 slots take 8 entries, and the ninth, as 18 > 16, grows
    // the table to 32. The first entry finds no slots at all and so creates the table.
    if ((count_ + 1) * 2 > slots_.size())
        Rehash(count_ + 1);
    entries_.push_back({uid, engine::Ref<Unit>(&unit)});
    // Probed only now, because a rehash above changes where the uid belongs. The size after the
    // push is the new entry's index plus one.
    slots_[Probe(uid)] = {uid, uint32_t(entries_.size())};
    ++count_;
    return true;
}

bool UnitDictionary::erase(int32_t uid) {
    if (count_ == 0)
        return false;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = Probe(uid);
    if (slots_[hole].entry == 0)
        return false;
    // The entry is emptied but stays in the list, because the other slots refer to entries by
    // index.
    entries_[slots_[hole].entry - 1].unit = nullptr;
    // Linear probing without tombstones: pull back each later slot of the run that may not lie
    // past the freed one.
    for (std::size_t next = (hole + 1) & mask; slots_[next].entry != 0; next = (next + 1) & mask) {
        const std::size_t home = Home(slots_[next].uid);
        // True when the slot's home lies after the hole and up to the slot itself, in which case
        // it must stay. With the hole at 3 and the slot at 5, home 4 stays and home 3 moves. The
        // second form handles a run that wraps: with the hole at 15 and the slot at 1, home 0
        // stays and home 14 moves.
        const bool between = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!between) {
            slots_[hole] = slots_[next];
            // The moved slot's old place is the new hole, and the scan goes on from there until a
            // free slot ends the run.
            hole = next;
        }
    }
    slots_[hole] = {0, 0};
    --count_;
    // Compacts once emptied entries outnumber the used ones, but not for short lists: 64 entries
    // with 31 in use are compacted, with 32 in use they are not.
    if (entries_.size() - count_ > count_ && entries_.size() >= 64)
        Compact();
    return true;
}

// The slots are freed but the table keeps its size, so shift_ still fits it.
void UnitDictionary::clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
    count_ = 0;
}

// Picks the smallest power of two, from 16 up, with two slots per entry. shift_ falls by one at
// each doubling so that Home() yields just enough bits: 16 slots use the top 4 bits of 32, 32
// slots the top 5.
void UnitDictionary::Rehash(std::size_t entries) {
    std::size_t size = 16;
    shift_ = 28;
    while (size < entries * 2) {
        size *= 2;
        --shift_;
    }
    slots_.assign(size, Slot{0, 0});
    // Emptied entries get no slot, yet the others keep their positions in the list, so this works
    // with or without a compaction before it.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].unit.Identity())
            slots_[Probe(entries_[i].uid)] = {entries_[i].uid, uint32_t(i + 1)};
}

// Removing entries shifts the indices that the slots store, so the table has to be rebuilt right
// after; it may shrink in doing so. The remaining entries keep their order.
void UnitDictionary::Compact() {
    std::erase_if(entries_, [](const Entry& entry) { return !entry.unit.Identity(); });
    Rehash(count_);
}
