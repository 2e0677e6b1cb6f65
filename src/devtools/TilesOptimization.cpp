/*
 * Cuts the number of tile objects in a level by letting one stretched tile stand for a rectangle
 * of equal neighbours. OptimizeTiles turns the tile map into objects through BuildTileObjects,
 * files them by cell in a Grid, scans from the top left, grows a rectangle from each tile it meets
 * and destroys the others in it. CompareOptimizeTiles sets an unmerged copy beside the merged
 * tiles and swaps which one is shown; the copy must be built before the merge, which removes the
 * tile map. HideVisual stands apart and toggles scene roots by name.
 */
#include "devtools/TilesOptimization.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/TileRandomRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TileMap.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Vector3;

namespace {

// The largest number of cells the first look in each direction counts.
constexpr int kLookAhead = 3;

// The first object of that name in the loaded scenes, inactive ones too.
GameObject* FindAny(const char* name) {
    GameObject* found = nullptr;
    for (int i = 0; i < engine::SceneManager::sceneCount() && !found; ++i)
        if (const engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
            for (GameObject* root : scene->GetRootGameObjects()) {
                // The callback answers false once it has a match, to end the walk; a further visit
                // could replace the match with a later one. The const_cast is needed because the
                // visitor hands out const objects while callers change what they find.
                root->VisitPreOrder(true, [&found, name](const GameObject& object) {
                    if (object.name == name)
                        found = const_cast<GameObject*>(&object);
                    return !found;
                });
                if (found)
                    break;
            }
    return found;
}

// The tolerance grows with the values: around 270 it is about 0.00027. The tiny lower bound keeps
// it above zero, so that 0 and 0 still pass the strict comparison.
bool Approximately(float a, float b) {
    return std::fabs(b - a) <
           std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::min() * 8);
}

float WithSign(float magnitude, bool negative) {
    return negative ? -magnitude : magnitude;
}

using Grid = std::map<std::pair<int, int>, TilesOptimization::TileInfo>;

// The pointer stays valid until its own cell is erased; a std::map does not move its other
// elements.
const TilesOptimization::TileInfo* At(const Grid& grid, int x, int y) {
    auto it = grid.find({x, y});
    return it == grid.end() ? nullptr : &it->second;
}

// An empty cell, including one already merged away, counts as different. This is what stops a
// rectangle at gaps and at earlier rectangles.
bool SameAt(const Grid& grid, int x, int y, const TilesOptimization::TileInfo& tile) {
    const TilesOptimization::TileInfo* other = At(grid, x, y);
    return other && other->IsSame(tile);
}

void Trace(const std::string& text) {
    if (engine::PlayTrace::IsOpen())
        engine::PlayTrace::Write("tiles", text);
}

// Both OptimizeTiles and CompareOptimizeTiles ask this, so that neither touches the map the editor
// works on.
bool InEditorScene() {
    return GameLauncher::GameMode == GameMode::LdEditLevel || GameLauncher::GameMode == GameMode::LdBrowse ||
           GameLauncher::GameMode == GameMode::LdPlayLevel;
}

} // namespace

std::size_t TilesOptimization::BuildTileObjects(const engine::TileMap& map, GameObject& parent) {
    std::unordered_map<std::string, std::shared_ptr<engine::Material>> looks;
    std::size_t made = 0;
    map.ForEachTile([&](engine::Vector3Int cell, const engine::Tile& tile) {
        // Each tile becomes two objects, an outer one with the position and a child with the
        // renderer. The merge relies on this shape: it reads and sets scale and angles on the
        // mesh's parent and destroys that parent.
        GameObject* object = GameObject::Create(tile.name, parent.transform());
        object->transform()->SetLocalPosition(map.GetCellCenterLocal(cell));
        GameObject* mesh = GameObject::Create(tile.name, object->transform());
        auto* renderer = mesh->AddComponent<engine::MeshRenderer>();
        renderer->mesh = "Quad";
        // A look's name stands for its colour: one material each.
        std::shared_ptr<engine::Material>& look = looks[tile.name];
        // The first tile of a name sets the colour for all later tiles of that name.
        if (!look) {
            look = std::make_shared<engine::Material>();
            look->SetColor(tile.color);
        }
        renderer->SetSharedMaterial(look);
        ++made;
    });
    return made;
}

TilesOptimization::Counts TilesOptimization::OptimizeTiles() {
    Counts counts;
    if (InEditorScene()) {
        // The editor paints into this tile map: merging it would leave later edits without tiles.
        engine::Log::Warning("The tile merge does nothing in the level editor");
        return counts;
    }
    Grid grid;
    if (GameObject* root = FindAny(kTileMapName); root && root->activeInHierarchy()) {
        if (engine::TileMap* map = root->GetComponent<engine::TileMap>()) {
            // The map draws its tiles itself; the merge works on tile objects, made in this step so
            // that no frame draws neither.
            BuildTileObjects(*map, *root);
            engine::Object::Destroy(map);
        }
        std::vector<engine::MeshRenderer*> meshes = root->GetComponentsInChildren<engine::MeshRenderer>(true);
        counts.before = meshes.size();
        // A separate pass, because the next loop needs the final count of a name before it can
        // decide on the first mesh that bears it.
        std::unordered_map<std::string, int> occurrences;
        for (engine::MeshRenderer* mesh : meshes)
            ++occurrences[mesh->gameObject()->name];
        int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
        for (engine::MeshRenderer* mesh : meshes) {
            // Rare names stay out of the grid, so their tiles are neither merged nor destroyed.
            if (occurrences[mesh->gameObject()->name] <= kMinCandidateCount)
                continue;
            engine::Transform* tile = mesh->transform()->parent();
            if (!tile)
                continue;
            const Vector3 scale = tile->localScale();
            const Vector3 angles = tile->localEulerAngles();
            TileInfo info;
            info.meshFilter = mesh;
            // Scale and angles are part of the name, so a mirrored or turned tile gets a different
            // one from its upright twin.
            info.meshName = fmt::format("{}_{}_{}_{}_{}_{}_{}", tile->gameObject()->name, scale.x, scale.y,
                                        scale.z, angles.x, angles.y, angles.z);
            info.rawPosition = mesh->transform()->position();
            // Cell centres lie half a unit from the index: a mesh at x 7.5 belongs to cell 7, one
            // at -0.5 to cell -1.
            info.x = int(info.rawPosition.x - 0.5f);
            info.y = int(info.rawPosition.y - 0.5f);
            // A second tile on a cell keeps its own look; it never takes the first one's place.
            if (!grid.emplace(std::pair{info.x, info.y}, info).second)
                continue;
            minX = std::min(minX, info.x);
            maxX = std::max(maxX, info.x);
            minY = std::min(minY, info.y);
            maxY = std::max(maxY, info.y);
        }
        // Goes from the top row down and from left to right, so an anchor is the top left cell of
        // its rectangle. Growth runs only right and down, into cells not yet visited, and so
        // cannot swallow an earlier anchor. With an empty grid the bounds still hold their
        // starting values, and the loop does not run.
        for (int y = maxY; !grid.empty() && y >= minY; --y) {
            for (int x = minX; x <= maxX; ++x) {
                const TileInfo* anchor = At(grid, x, y);
                if (!anchor)
                    continue;
                const TileInfo tile = *anchor;
                // These two counts only choose the direction to grow first and stop at kLookAhead.
                // Runs of 10 to the right and 5 down both count 3, and a tie goes to the right; 1
                // to the right and 2 down goes down first.
                int right = 0;
                while (right < kLookAhead && SameAt(grid, x + right + 1, y, tile))
                    ++right;
                int down = 0;
                while (down < kLookAhead && SameAt(grid, x, y - down - 1, tile))
                    ++down;
                int endX = x;
                int bottom = y;
                if (down > right) {
                    // Takes the full run this time, down to the grid's lowest row if need be, not
                    // just the cells counted above.
                    while (bottom - 1 >= minY && SameAt(grid, x, bottom - 1, tile))
                        --bottom;
                    // Adds whole columns: each cell from the top row to bottom must match, and the
                    // first that does not ends the growth. The area therefore stays a full
                    // rectangle.
                    for (bool grows = true; grows && endX + 1 <= maxX;) {
                        for (int row = y; row >= bottom && grows; --row)
                            grows = SameAt(grid, endX + 1, row, tile);
                        if (grows)
                            ++endX;
                    }
                } else {
                    while (endX + 1 <= maxX && SameAt(grid, endX + 1, y, tile))
                        ++endX;
                    // The same by rows. With equal tiles at x 2 to 5 in one row and only 2 to 4 in
                    // the row below, the first row becomes 4 by 1, since the lower one lacks x 5;
                    // that row later forms its own 3 by 1.
                    for (bool grows = true; grows && bottom - 1 >= minY;) {
                        for (int column = x; column <= endX && grows; ++column)
                            grows = SameAt(grid, column, bottom - 1, tile);
                        if (grows)
                            --bottom;
                    }
                }
                for (int row = y; row >= bottom; --row)
                    for (int column = x; column <= endX; ++column) {
                        // The anchor survives: its object is the one stretched over the rectangle,
                        // and its cell stays in the grid.
                        if (row == y && column == x)
                            continue;
                        if (const TileInfo* merged = At(grid, column, row)) {
                            engine::Object::Destroy(merged->meshFilter->transform()->parent()->gameObject());
                            // Erased at once, so that the scan does not start at this cell again
                            // and no later rectangle counts it.
                            grid.erase({column, row});
                        }
                    }
                // Both ends belong to the rectangle, hence the 1: columns 2 to 5 give a width of
                // 4.
                const float width = float(endX - x + 1);
                const float height = float(y - bottom + 1);
                engine::Transform* parent = tile.meshFilter->transform()->parent();
                const Vector3 scale = parent->localScale();
                const float angle = std::fabs(std::fmod(parent->localEulerAngles().z, 360.0f));
                // A quarter turn lays the tile's local x axis along the world's vertical, so the
                // height goes into the x scale and the width into the y scale.
                if (Approximately(angle, 270))
                    parent->SetLocalScale(
                        {WithSign(height, scale.y < 0), WithSign(width, scale.x >= 0), scale.z});
                else
                    parent->SetLocalScale(
                        {WithSign(width, scale.x < 0), WithSign(height, scale.y < 0), scale.z});
                const float flip = Approximately(angle, 180) ? -1.0f : 1.0f;
                const float kx = scale.x >= 0 ? flip : -flip;
                const float ky = scale.y >= 0 ? flip : -flip;
                const Vector3 position = parent->position();
                // The anchor sits in the corner, so the object moves by half of the added cells.
                // An unturned tile with positive scale at cell (2, 5), 4 wide and 2 high, goes to
                // x 2.5 + 1.5 = 4 and y 5.5 - 0.5 = 5, the middle of the area from 2 to 6 and from
                // 4 to 6.
                parent->SetPosition({float(x) + 0.5f + (width - 1) / 2 * kx,
                                     float(y) + 0.5f - (height - 1) / 2 * ky, position.z});
            }
        }
    }
    // Stands outside the tile map's branch, so these components go even when no active map was
    // found.
    for (TileRandomRotation* rotation : GameObject::FindObjectsOfType<TileRandomRotation>(true))
        engine::Object::Destroy(rotation);
    counts.after = grid.size();
    engine::Log::Info("优化前: {}, 优化后: {}", counts.before, counts.after);
    Trace(fmt::format("merged {} {}", counts.before, counts.after));
    return counts;
}

bool TilesOptimization::CompareOptimizeTiles() {
    GameObject* tiles = FindAny(kTileMapName);
    // A copy from an earlier call means the merge has been done, so this call only swaps the two.
    // The search has to find inactive objects, because one of the pair is hidden.
    if (GameObject* original = FindAny(kOriginalName)) {
        original->SetActive(!original->activeSelf());
        if (tiles)
            tiles->SetActive(!original->activeSelf());
        const bool merged = tiles && tiles->activeSelf();
        Trace(merged ? "showing merged" : "showing original");
        return merged;
    }
    if (tiles && !InEditorScene()) {
        // The copy gets the same parent and local placement, so that it lies exactly over the
        // merged tiles when shown. It is filled here because OptimizeTiles destroys the tile map
        // it is built from.
        GameObject* original = GameObject::Create(kOriginalName, tiles->transform()->parent());
        original->transform()->SetLocalPosition(tiles->transform()->localPosition());
        original->transform()->SetLocalRotation(tiles->transform()->localRotation());
        original->transform()->SetLocalScale(tiles->transform()->localScale());
        if (const engine::TileMap* map = tiles->GetComponent<engine::TileMap>())
            BuildTileObjects(*map, *original);
        // Hidden from the start, since the merged tiles are what the first call shows.
        original->SetActive(false);
    }
    OptimizeTiles();
    Trace("showing merged");
    return true;
}

void TilesOptimization::HideVisual() {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (const engine::Scene* scene = engine::SceneManager::GetSceneAt(i))
            for (GameObject* root : scene->GetRootGameObjects()) {
                std::string upper = root->name;
                // The parameter is an unsigned char because toupper is undefined for negative
                // values, which a plain char can have in a name that is not ASCII.
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return char(std::toupper(c)); });
                // Matches root objects only, in any case of letters, and flips each on its own: a
                // second call shows again what the first one hid.
                if (upper == "VISUAL")
                    root->SetActive(!root->activeSelf());
            }
}
