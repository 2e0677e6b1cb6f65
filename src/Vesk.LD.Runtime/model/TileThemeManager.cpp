/*
 * Keeps the class-wide theme choice and fills boxes of the scene's tile map with that theme's
 * tiles. ThemeIndex leads: UpdateThemeKey derives the key and number from it and must follow each
 * change, as GetTile looks tiles up by key. Changing the theme does not repaint cells already
 * written.
 */
#include "Vesk.LD.Runtime/model/TileThemeManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"

int32_t TileThemeManager::ThemeIndex = 0;
int32_t TileThemeManager::ThemeNumber = 0;
std::string TileThemeManager::ThemeKey = TileThemeManager::DefaultTheme;
engine::Ref<TileThemeManager> TileThemeManager::instance;

namespace {
const bool kReset = engine::StaticReset::Register([] {
    TileThemeManager::ThemeIndex = 0;
    TileThemeManager::ThemeNumber = 0;
    TileThemeManager::ThemeKey = TileThemeManager::DefaultTheme;
    TileThemeManager::instance = nullptr;
});
} // namespace

void TileThemeManager::LoadThemeKey(const std::string& key) {
    // Index 0 is taken by the default theme, so setting 2 becomes ThemeIndex 3, and a lookup
    // result of -1 becomes 0.
    ThemeIndex = TilesThemeSetting::GetSettingIndex(key) + 1;
    UpdateThemeKey();
}

void TileThemeManager::UpdateThemeKey() {
    if (ThemeIndex == 0) {
        ThemeKey = DefaultTheme;
        ThemeNumber = 0;
        return;
    }
    ThemeKey = TilesThemeSetting::GetKey(ThemeIndex - 1);
    ThemeNumber = TilesThemeSetting::GetNumber(ThemeIndex - 1);
}

void TileThemeManager::GotoNextTheme() {
    ++ThemeIndex;
    if (ThemeIndex >= TilesThemeSetting::ThemeCount)
        ThemeIndex = 0;
    UpdateThemeKey();
}

void TileThemeManager::Awake() {
    (void)kReset;
    if (TileThemeManager* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
}

engine::TileMap* TileThemeManager::SpawnTileMap() {
    if (!tilemapPrefab) {
        engine::Log::Error("TileThemeManager: there is no tile map template to spawn from");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(*tilemapPrefab, transform());
    object->SetActive(true);
    // The map is handed back without being stored in tilemap, the one SetTiles and ClearAll work
    // on.
    return object->GetComponentInChildren<engine::TileMap>(true);
}

std::shared_ptr<const engine::Tile> TileThemeManager::GetTile(UnitType type) const {
    return TilesThemeSetting::GetTile(ThemeKey, type);
}

void TileThemeManager::SetTiles(const std::shared_ptr<const engine::Tile>& tile, const BoundsInt& box) {
    engine::TileMap* map = tilemap.Get();
    if (!map)
        return;
    // The upper bounds are exclusive: position 3 with size 2 covers cells 3 and 4, and a size of
    // zero on any axis writes nothing.
    for (int z = box.position.z; z < box.position.z + box.size.z; ++z)
        for (int y = box.position.y; y < box.position.y + box.size.y; ++y)
            for (int x = box.position.x; x < box.position.x + box.size.x; ++x)
                map->SetTile({x, y, z}, tile);
}

void TileThemeManager::ClearAll() {
    if (engine::TileMap* map = tilemap.Get())
        map->ClearAllTiles();
}
