#pragma once
// The current visual theme of the level (index, number and key) and the holder of the level's tile
// map, which it writes the current theme's tiles into. One per scene: the newest awake one replaces
// the others.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TileMap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Template;
}

class TileThemeManager : public engine::Behaviour {
public:
    static constexpr const char* DefaultTheme = "W00";

    // 0 is the default theme.
    static int32_t ThemeIndex;
    static int32_t ThemeNumber;
    static std::string ThemeKey;
    static engine::Ref<TileThemeManager> instance;

    std::shared_ptr<engine::Template> tilemapPrefab;
    engine::Ref<engine::TileMap> tilemap;
    std::shared_ptr<TilesThemeSetting> setting;
    std::vector<std::shared_ptr<const engine::Tile>> fillTiles;

    static bool IsDefaultTheme() { return ThemeIndex == 0; }
    // A key without an entry selects the default theme.
    static void LoadThemeKey(const std::string& key);
    static void UpdateThemeKey();
    // Wraps to the default theme after the last; raises no event.
    static void GotoNextTheme();

    // A new, active tile map from the template under this object; none without a template.
    engine::TileMap* SpawnTileMap();
    std::shared_ptr<const engine::Tile> GetTile(UnitType type) const;
    // Every cell of the box, x fastest, then y, then z; none erases.
    void SetTiles(const std::shared_ptr<const engine::Tile>& tile, const BoundsInt& box);
    void SetTiles(UnitType type, const BoundsInt& box) { SetTiles(GetTile(type), box); }
    void RemoveTiles(const BoundsInt& box) { SetTiles(nullptr, box); }
    void ClearAll();

    void Awake() override;
};
