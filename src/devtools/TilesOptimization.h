#pragma once
// A developer tool that lowers the number of tile objects a level draws: the tile map "Tilemap(Clone)"
// becomes one tile object per tile (a stretched "Quad" in the tile's colour), and rectangles of equal
// neighbouring tiles merge into one stretched tile each. The comparison switch keeps an unmerged copy,
// "Tilemap(Clone) ORG", and flips between the two.

#include "engine/math/Vector3.h"

#include <cstddef>
#include <string>

namespace engine {
class GameObject;
class MeshRenderer;
class TileMap;
} // namespace engine

class TilesOptimization {
public:
    TilesOptimization() = delete;

    static constexpr const char* kTileMapName = "Tilemap(Clone)";
    static constexpr const char* kOriginalName = "Tilemap(Clone) ORG";
    // A look that occurs this often or less never merges.
    static constexpr int kMinCandidateCount = 10;

    struct Counts {
        std::size_t before = 0;
        std::size_t after = 0;
    };

    // One candidate tile: its mesh, the kind key, the mesh object's world position and its cell.
    struct TileInfo {
        engine::MeshRenderer* meshFilter = nullptr;
        std::string meshName;
        engine::Vector3 rawPosition;
        int x = 0;
        int y = 0;
        bool IsSame(const TileInfo& other) const { return meshName == other.meshName; }
    };

    static Counts OptimizeTiles();
    // True when the merged tiles show.
    static bool CompareOptimizeTiles();
    // Tool operations without a caller in the game.
    static void ShowTiles() {}
    static void HideVisual();
    static void OptimizeGravityRack() {}

    // The tile objects of a tile map, one per tile at its cell's centre, each holding a "Quad" mesh
    // object in the tile's colour, made under `parent`.
    static std::size_t BuildTileObjects(const engine::TileMap& map, engine::GameObject& parent);
};
