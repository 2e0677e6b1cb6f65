/*
 * Stores tiles sorted by layer, row and column, and draws each as a square tinted by the tile's
 * and the map's colours. For a flat camera view, VisibleCells turns the screen rectangle into a
 * range of cells, and Tessellate uses the sort order to jump between the rows inside it. Otherwise
 * the whole map is drawn. The version rises only when an edit changes the map.
 */
#include "engine/render/TileMap.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Tessellator.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void TileMap::SetTile(Vector3Int cell, std::shared_ptr<const Tile> tile) {
    if (!tile) {
        if (tiles_.erase(cell) != 0)
            ++version_;
        return;
    }
    // The pointer is copied here, so it can still be compared and moved below when the cell is
    // taken.
    auto [it, inserted] = tiles_.try_emplace(cell, tile);
    if (!inserted) {
        // Compares pointers, not looks: another Tile object with the same name and colour counts
        // as a change.
        if (it->second == tile)
            return;
        it->second = std::move(tile);
    }
    ++version_;
}

std::shared_ptr<const Tile> TileMap::GetTile(Vector3Int cell) const {
    auto it = tiles_.find(cell);
    return it == tiles_.end() ? nullptr : it->second;
}

void TileMap::ClearAllTiles() {
    if (tiles_.empty())
        return;
    tiles_.clear();
    ++version_;
}

// Only x and y move to the middle of the cell: with unit cells, (2, 0, 1) gives (2.5, 0.5, 1).
Vector3 TileMap::GetCellCenterLocal(Vector3Int cell) const {
    return {(float(cell.x) + 0.5f) * cellSize.x, (float(cell.y) + 0.5f) * cellSize.y,
            float(cell.z) * cellSize.z};
}

void TileMap::ForEachTile(const std::function<void(Vector3Int, const Tile&)>& visit) const {
    for (const auto& [cell, tile] : tiles_)
        visit(cell, *tile);
}

bool TileMap::VisibleCells(const RenderContext& context, CellRange& range) const {
    // Only a camera's flat view is cut; the overlay and perspective views draw every tile.
    if (!context.camera || context.perspective || cellSize.x <= 0 || cellSize.y <= 0)
        return false;
    const RenderContext::PlaneProjection plane =
        context.ProjectPlane(context.worldToScreen * transform()->localToWorldMatrix());
    // The inverse below holds only when the projection has no division by a varying w.
    if (plane.wx != 0.0f || plane.wy != 0.0f || plane.wc != 1.0f)
        return false;
    const float det = plane.xx * plane.yy - plane.xy * plane.yx;
    if (!std::isfinite(det) || std::abs(det) < 1e-12f)
        return false;
    const Rect view = context.camera->pixelRect();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Vector2 corner : {Vector2(view.xMin(), view.yMin()), Vector2(view.xMax(), view.yMin()),
                                 Vector2(view.xMin(), view.yMax()), Vector2(view.xMax(), view.yMax())}) {
        const float sx = corner.x - plane.xc, sy = corner.y - plane.yc;
        // Solves the 2 by 2 system for the local point behind a screen corner. The box around all
        // four corners also covers a rotated view, with some cells outside it.
        const float x = (plane.yy * sx - plane.xy * sy) / det;
        const float y = (plane.xx * sy - plane.yx * sx) / det;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // A cell more on every side, so that no tile that touches the view is left out.
    const auto cell = [](float local, float size, float pad) {
        const double index = std::floor(double(local) / double(size)) + pad;
        // Clamping comes before the cast, since converting an out-of-range double to int is
        // undefined. With size 1, a minimum of -0.3 floors to -1 and is padded to -2.
        return int(std::clamp(index, double(INT_MIN / 2), double(INT_MAX / 2)));
    };
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY))
        return false;
    range = {cell(minX, cellSize.x, -1), cell(minY, cellSize.y, -1), cell(maxX, cellSize.x, 1),
             cell(maxY, cellSize.y, 1)};
    return true;
}

void TileMap::Tessellate(Tessellator& shapes) {
    const auto draw = [&](const Vector3Int& cell, const Tile& tile) {
        const Vector3 centre = GetCellCenterLocal(cell);
        const Color tint = tile.color * color;
        shapes.RoundedRect({centre.x, centre.y}, cellSize.x, cellSize.y, 0.0f, 0.0f, tint, tint);
    };
    CellRange range;
    if (!VisibleCells(shapes.context(), range)) {
        for (const auto& [cell, tile] : tiles_)
            draw(cell, *tile);
        return;
    }
    // Tiles off the view draw no pixel: only the rows and columns in view are walked, layer by layer.
    auto layer = tiles_.begin();
    while (layer != tiles_.end()) {
        const int z = layer->first.z;
        const int firstRow = std::max(range.minY, layer->first.y);
        for (int y = firstRow; y <= range.maxY; ++y) {
            // Finds the first tile at or after the row's left edge; it may lie in a later row or
            // layer.
            auto it = tiles_.lower_bound(Vector3Int(range.minX, y, z));
            if (it == tiles_.end() || it->first.z != z)
                break;
            // One less than the target row, because the loop's increment follows.
            if (it->first.y != y) {
                // Jump to the next row that has a tile.
                y = it->first.y - 1;
                continue;
            }
            for (; it != tiles_.end() && it->first.z == z && it->first.y == y && it->first.x <= range.maxX;
                 ++it)
                draw(it->first, *it->second);
        }
        // The smallest x and y sort before every tile of a layer, so this lands on the next layer
        // in use, even across a gap. The check keeps z + 1 from overflowing.
        layer = z == INT_MAX ? tiles_.end() : tiles_.lower_bound(Vector3Int(INT_MIN, INT_MIN, z + 1));
    }
}

} // namespace engine
