/*
 * Turns the occupied cells of a tile map into few boxes. GenerateGeometry() flattens the layers,
 * hands the sorted cells to Merge() and records the cell size and map version. GetLocalBox() and
 * stale() work from those recorded values, so they speak of the last build.
 */
#include "engine/physics2d/CompositeCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/TileMap.h"

#include <algorithm>
#include <map>
#include <utility>

namespace engine::phys2d {

std::vector<CellBox> CompositeCollider2D::Merge(const std::vector<std::pair<int, int>>& cellsByRow) {
    // Boxes whose top is the row just handled, by their column span: a run of the same span in the
    // next row grows the box, anything else closes it.
    using Span = std::pair<int, int>;
    std::map<Span, CellBox> open;
    std::vector<CellBox> done;
    auto closeAll = [&] {
        for (const auto& entry : open)
            done.push_back(entry.second);
        open.clear();
    };
    int lastRow = 0;
    std::size_t i = 0;
    while (i < cellsByRow.size()) {
        const int y = cellsByRow[i].first;
        // A skipped row ends all open boxes: with rows 0 and 2 filled, row 2 must not grow the
        // boxes of row 0.
        if (!open.empty() && lastRow != y - 1)
            closeAll();
        std::map<Span, CellBox> grown;
        while (i < cellsByRow.size() && cellsByRow[i].first == y) {
            const int start = cellsByRow[i].second;
            int end = start;
            for (++i; i < cellsByRow.size() && cellsByRow[i].first == y && cellsByRow[i].second == end + 1;
                 ++i)
                end = cellsByRow[i].second;
            const Span span{start, end};
            // Columns 2..4 in rows 5 and 6 make {2, 5, 3, 2}; columns 2..5 in row 6 would start a
            // new box.
            if (auto below = open.find(span); below != open.end()) {
                CellBox box = below->second;
                ++box.height;
                open.erase(below);
                grown.emplace(span, box);
            } else {
                grown.emplace(span, CellBox{start, y, end - start + 1, 1});
            }
        }
        // What is still open here was not continued by this row.
        closeAll();
        open.swap(grown);
        lastRow = y;
    }
    closeAll();
    // Boxes are finished in the order they end, not the order they begin.
    std::sort(done.begin(), done.end(),
              [](const CellBox& a, const CellBox& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return done;
}

void CompositeCollider2D::GenerateGeometry() {
    boxes_.clear();
    built_ = false;
    const TileMap* map = GetComponent<TileMap>();
    if (!map)
        return;
    std::vector<std::pair<int, int>> cells;
    cells.reserve(map->tileCount());
    map->ForEachTile([&](Vector3Int cell, const Tile&) { cells.emplace_back(cell.y, cell.x); });
    // Layers come one after another; in the plane they are one set of cells.
    std::sort(cells.begin(), cells.end());
    // A cell filled on two layers would break a run, since Merge() expects the next column to be
    // one higher.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    boxes_ = Merge(cells);
    cellWidth_ = map->cellSize.x;
    cellHeight_ = map->cellSize.y;
    builtVersion_ = map->version();
    built_ = true;
}

Rect CompositeCollider2D::GetLocalBox(int index) const {
    // A negative index becomes a huge unsigned one, so at() throws for it too.
    const CellBox& box = boxes_.at(static_cast<std::size_t>(index));
    return {float(box.x) * cellWidth_, float(box.y) * cellHeight_, float(box.width) * cellWidth_,
            float(box.height) * cellHeight_};
}

bool CompositeCollider2D::stale() const {
    const TileMap* map = GetComponent<TileMap>();
    return !built_ || !map || map->version() != builtVersion_;
}

} // namespace engine::phys2d
