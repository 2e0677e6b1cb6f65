#pragma once
// The merged geometry of the tile map on the same object: occupied cells joined into row runs, and
// runs of equal extent in neighbouring rows stacked into one box. Rebuilt only when asked. It is
// data only and never joins the 2D world: walls collide through their own box colliders, and a
// second shape per wall would double every cast hit and contact.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"

#include <cstdint>
#include <vector>

namespace engine {
class TileMap;
}

namespace engine::phys2d {

// A box of whole cells: its lowest-left cell and its size in cells.
struct CellBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const CellBox&, const CellBox&) = default;
};

class CompositeCollider2D final : public Behaviour {
public:
    // Reads the tile map on this object; without one the geometry is empty. Cells of every layer (z)
    // count as occupied in the plane.
    void GenerateGeometry();

    // Ordered by bottom row, then left column.
    const std::vector<CellBox>& boxes() const { return boxes_; }
    int shapeCount() const { return static_cast<int>(boxes_.size()); }
    // A box in the tile map's local units.
    Rect GetLocalBox(int index) const;
    // True when the tile map changed after the last build (or there was none to build from).
    bool stale() const;

    // The merge on its own, for cells given by row (y), then column (x), without repeats.
    static std::vector<CellBox> Merge(const std::vector<std::pair<int, int>>& cellsByRow);

private:
    std::vector<CellBox> boxes_;
    float cellWidth_ = 1.0f;
    float cellHeight_ = 1.0f;
    uint64_t builtVersion_ = 0;
    bool built_ = false;
};

} // namespace engine::phys2d
