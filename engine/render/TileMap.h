#pragma once
// A map of tiles on integer cells, drawn as one coloured square per tile in the object's XY plane. The
// game's art is not among our sources, so a tile is a named look: its name and the colour of its square.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "engine/render/ShapeRenderer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct Tile {
    std::string name;
    Color color = Color::white();
};

class TileMap final : public ShapeRenderer {
public:
    // Local size of one cell; a tile fills its cell, centred on it.
    Vector3 cellSize{1, 1, 1};

    // None erases the cell.
    void SetTile(Vector3Int cell, std::shared_ptr<const Tile> tile);
    std::shared_ptr<const Tile> GetTile(Vector3Int cell) const;
    bool HasTile(Vector3Int cell) const { return tiles_.count(cell) != 0; }
    void ClearAllTiles();
    std::size_t tileCount() const { return tiles_.size(); }
    // Grows with every change, so that geometry built from the map can tell it is stale.
    uint64_t version() const { return version_; }

    // The local centre of a cell.
    Vector3 GetCellCenterLocal(Vector3Int cell) const;
    // Every tile by layer (z), then row (y), then column (x).
    void ForEachTile(const std::function<void(Vector3Int, const Tile&)>& visit) const;

protected:
    const char* shapeKind() const override { return "TileMap"; }
    void Tessellate(Tessellator& shapes) override;

private:
    struct CellRange {
        int minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    // The cells a camera's flat view can show, with a cell to spare; false when every tile draws.
    bool VisibleCells(const RenderContext& context, CellRange& range) const;

    // Ordered by z, then y, then x: rows come out whole, which the composite geometry relies on.
    struct CellOrder {
        bool operator()(const Vector3Int& a, const Vector3Int& b) const {
            if (a.z != b.z)
                return a.z < b.z;
            if (a.y != b.y)
                return a.y < b.y;
            return a.x < b.x;
        }
    };
    std::map<Vector3Int, std::shared_ptr<const Tile>, CellOrder> tiles_;
    uint64_t version_ = 0;
};

} // namespace engine
