#include "engine/render/TileMap.h"

namespace engine {

void TileMap::SetTile(Vector3Int cell, std::shared_ptr<const Tile> tile) {
    if (!tile) {
        if (tiles_.erase(cell) != 0)
            ++version_;
        return;
    }
    auto [it, inserted] = tiles_.try_emplace(cell, tile);
    if (!inserted) {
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

Vector3 TileMap::GetCellCenterLocal(Vector3Int cell) const {
    return {(float(cell.x) + 0.5f) * cellSize.x, (float(cell.y) + 0.5f) * cellSize.y,
            float(cell.z) * cellSize.z};
}

void TileMap::ForEachTile(const std::function<void(Vector3Int, const Tile&)>& visit) const {
    for (const auto& [cell, tile] : tiles_)
        visit(cell, *tile);
}

void TileMap::Tessellate(Tessellator& shapes) {
    for (const auto& [cell, tile] : tiles_) {
        const Vector3 centre = GetCellCenterLocal(cell);
        const Color tint = tile->color * color;
        shapes.RoundedRect({centre.x, centre.y}, cellSize.x, cellSize.y, 0.0f, 0.0f, tint, tint);
    }
}

} // namespace engine
