/*
 * Manages a unit laid along a list of tiles, with separate head units on the first and last one.
 * The tile list is the working form; it is mirrored into unitData as points for saving and turned
 * into spline points for display. On the grid the body takes the inner tiles and the heads
 * register the ends themselves. Code that changes the tiles must keep unitData.gridRect and the
 * saved points in step, as SetCoordinateList and MoveGridRectBy do.
 */
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LayerGrid.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LdCursor.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

#include <cmath>
#include <cstdint>

namespace {

// Overlay ids of the tiles: uid + i, wrapping at the 32-bit edge.
int32_t TileId(int32_t uid, std::size_t i) {
    // Adding as unsigned makes the wrap well defined, where signed overflow would not be: uid
    // 2147483647 with i = 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(uid) + static_cast<uint32_t>(i));
}

} // namespace

void SplineBaseUnit::SetCoordinateList(std::vector<GridRect> list) {
    coordinateList = std::move(list);
    // The unit's own rectangle follows the first tile. An empty list leaves the old rectangle but
    // still saves an empty set of points.
    if (!coordinateList->empty())
        unitData.gridRect = coordinateList->front();
    SaveVector3Data();
}

void SplineBaseUnit::SaveVector3Data() {
    // A new vector is made each time, so anyone still sharing the old one does not see it change.
    auto points = std::make_shared<std::vector<engine::Vector3>>();
    // Only the start corner is kept; LoadVector3Data rebuilds the other corner from tileSize.
    if (coordinateList)
        for (const GridRect& tile : *coordinateList)
            points->push_back({static_cast<float>(tile.start.x), static_cast<float>(tile.start.y), 0});
    unitData.vector3s = std::move(points);
}

void SplineBaseUnit::LoadVector3Data() {
    if (!coordinateList)
        coordinateList.emplace();
    coordinateList->clear();
    if (!unitData.vector3s)
        return;
    for (const engine::Vector3& point : *unitData.vector3s) {
        // Fractions round up, so 2.5 becomes 3 and -1.5 becomes -1. The end cell is inclusive:
        // with tileSize 2, a point at (3, 4) gives the tile (3, 4) to (4, 5).
        const engine::Vector2Int start(static_cast<int>(std::ceil(point.x)),
                                       static_cast<int>(std::ceil(point.y)));
        coordinateList->emplace_back(start, start + engine::Vector2Int(tileSize - 1, tileSize - 1));
    }
}

// Leaves out both ends, which the head units occupy: five tiles give three, and two or fewer give
// none.
std::vector<GridRect> SplineBaseUnit::GetBodyCoordinateListForLayerGrid() const {
    if (!coordinateList || coordinateList->size() <= 2)
        return {};
    return {coordinateList->begin() + 1, coordinateList->end() - 1};
}

// Includes the end tiles, unlike the layer grid form, but is likewise empty for two tiles or
// fewer.
std::vector<GridRect> SplineBaseUnit::GetBodyCoordinateListForUndo() const {
    if (!coordinateList || coordinateList->size() <= 2)
        return {};
    return *coordinateList;
}

float SplineBaseUnit::GetToggleOffset(const std::string& key) const {
    const int state = GetToggleState(key);
    // A state outside the list counts as no offset.
    if (state < 0 || static_cast<std::size_t>(state) >= OffsetList.size())
        return 0.0f;
    return OffsetList[static_cast<std::size_t>(state)];
}

void SplineBaseUnit::UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) {
    // Stays false on an early return, so it is true only after new points have reached the spline.
    rebuildThisFrame = false;
    engine::Spline* spline = splineCPU.Get();
    // A single tile keeps the spline as it was.
    if (!tiles || tiles->size() < 2 || !spline)
        return;
    std::vector<engine::SplinePoint> points;
    points.reserve(tiles->size());
    for (std::size_t i = 0; i < tiles->size(); ++i) {
        // Each later tile is shifted by one more zOffset along z, so the points do not share a
        // depth when zOffset is not zero.
        const engine::Vector3 at =
            (*tiles)[i].GetWorldPos() + engine::Vector3(0, 0, 1) * (zOffset * static_cast<float>(i));
        points.push_back({at, at, {0, 0, 1}, 1, engine::Color::white()});
    }
    const std::size_t last = points.size() - 1;
    // The positions are copied before either end moves: with two tiles the head is also the tail's
    // neighbour, and a moved head would change the tail's direction.
    const engine::Vector3 first = points[0].position, second = points[1].position;
    const engine::Vector3 end = points[last].position, beforeEnd = points[last - 1].position;
    // The head moves along the line from the second tile through the first, by a fraction of their
    // distance. With first (0, 0), second (2, 0) and offset 0.5 it lands on (-1, 0); the tail does
    // the same at its end.
    points[0].position = first + (first - second) * GetToggleOffset(TOGGLE_HEAD_OFFSET);
    points[0].tangent = points[0].position;
    points[last].position = end + (end - beforeEnd) * GetToggleOffset(TOGGLE_TAIL_OFFSET);
    points[last].tangent = points[last].position;
    spline->SetPoints(std::move(points));
    rebuildThisFrame = true;
}

void SplineBaseUnit::SwitchHeadAndTailVisual() {
    // All four states are read before any is written, otherwise the second write of a pair would
    // copy back the value just set.
    const int headStyle = GetToggleState(std::string(TOGGLE_HEAD_STYLE));
    const int tailStyle = GetToggleState(std::string(TOGGLE_TAIL_STYLE));
    const int headOffset = GetToggleState(std::string(TOGGLE_HEAD_OFFSET));
    const int tailOffset = GetToggleState(std::string(TOGGLE_TAIL_OFFSET));
    ToggleState(TOGGLE_HEAD_STYLE, tailStyle);
    ToggleState(TOGGLE_TAIL_STYLE, headStyle);
    ToggleState(TOGGLE_HEAD_OFFSET, tailOffset);
    ToggleState(TOGGLE_TAIL_OFFSET, headOffset);
}

void SplineBaseUnit::MoveGridRectBy(engine::Vector2Int offset) {
    if (coordinateList) {
        for (GridRect& tile : *coordinateList)
            tile.MoveByOffset(offset);
        if (!coordinateList->empty())
            unitData.gridRect = coordinateList->front();
    }
    SaveVector3Data();
}

void SplineBaseUnit::AddToGrid(LayerGrid& grid) {
    const auto body = GetBodyCoordinateListForLayerGrid();
    grid.SetValue(*this, body);
    if (!coordinateList || coordinateList->empty())
        return;
    for (std::size_t end = 0; end < headUnits.size(); ++end) {
        SplineHeadUnit* head = headUnits[end].Get();
        if (!head)
            continue;
        // The head gets its tile and its link to this body before it joins the grid. Index 0 takes
        // the front tile, the other the back one.
        head->InitUnitData();
        head->SetAndUpdate_GridRect(end == 0 ? coordinateList->front() : coordinateList->back());
        head->bodyUnit = this;
        head->AddToGrid(grid);
    }
}

void SplineBaseUnit::RemoveFromGrid(LayerGrid& grid) {
    // The tiles come from the current list, so take the unit off the grid before changing its
    // tiles; otherwise other cells are passed than were added.
    const auto body = GetBodyCoordinateListForLayerGrid();
    grid.Remove(*this, body);
    for (const auto& head : headUnits)
        if (SplineHeadUnit* live = head.Get())
            live->RemoveFromGrid(grid);
}

void SplineBaseUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_HEAD_STYLE) {
        if (SplineHeadUnit* head = headUnits[0].Get())
            head->SetHeadStyle(toggleIndex);
    } else if (key == TOGGLE_TAIL_STYLE) {
        if (SplineHeadUnit* tail = headUnits[1].Get())
            tail->SetHeadStyle(toggleIndex);
    }
}

void SplineBaseUnit::OnToggleState(const std::string& key, int /*toggleIndex*/) {
    if (key == TOGGLE_HEAD_OFFSET || key == TOGGLE_TAIL_OFFSET)
        UpdateVisual();
}

bool SplineBaseUnit::IsHeadStartUnit(const SplineHeadUnit* head) const {
    // The null test matters: an empty head slot would otherwise match a null argument.
    return head && headUnits[0].Get() == head;
}

bool SplineBaseUnit::IsHeadBelong(const SplineHeadUnit* head) const {
    return head && (headUnits[0].Get() == head || headUnits[1].Get() == head);
}

bool SplineBaseUnit::IsInsideHeadBelong(engine::Vector2Int cell, SplineHeadUnit*& head) const {
    // The out parameter is null whenever the result is false.
    head = nullptr;
    for (const auto& end : headUnits) {
        SplineHeadUnit* live = end.Get();
        if (live && live->gridRect().Contain(cell)) {
            head = live;
            return true;
        }
    }
    return false;
}

bool SplineBaseUnit::IsOccupy(const LayerGridManager& manager) const {
    if (!coordinateList || coordinateList->size() < 2)
        return false;
    // Only the two end tiles are tested, against the collision mask of this unit's own type.
    const UnitLayerMask mask = UnitSettings::GetCollision(type);
    return manager.IsOccupy(coordinateList->front(), mask) || manager.IsOccupy(coordinateList->back(), mask);
}

void SplineBaseUnit::SetHoverHighLight(bool on) {
    // Layer and colour are shared by later draws too, so they are set here right before drawing.
    ShapeRect::UseTopLayer();
    ShapeRect::UseDefaultColor();
    SetHighLight(on);
}

void SplineBaseUnit::SetHighLight(bool on) {
    if (!coordinateList)
        return;
    for (std::size_t i = 0; i < coordinateList->size(); ++i) {
        // A unit with uid 100 and three tiles uses ids 100 to 102. Switching off goes through the
        // same ids, so do it before the list gets shorter, or the tiles past its new end stay lit.
        const int32_t id = TileId(uid(), i);
        if (!on) {
            ShapeRect::Remove(id);
        } else if (ShapeRectDesc* desc = ShapeRect::Draw(id, (*coordinateList)[i])) {
            desc->SetFadeInOut(true);
        }
    }
    for (const auto& end : headUnits) {
        SplineHeadUnit* live = end.Get();
        if (!live)
            continue;
        // Heads are keyed by their transform's instance id, apart from the uid-based ids of the
        // tiles.
        const auto id = static_cast<int32_t>(live->transform()->GetInstanceID());
        if (!on)
            ShapeRect::Remove(id);
        else if (ShapeRectDesc* desc = ShapeRect::Draw(id, live->gridRect()))
            desc->SetFadeInOut(true);
    }
    LdCursor::Hide();
}

void SplineBaseUnit::MarkDirty() {
    GameUtil::MarkDirty(splineCPU.Get());
    for (const auto& end : headUnits)
        if (SplineHeadUnit* live = end.Get())
            live->MarkDirty();
}
