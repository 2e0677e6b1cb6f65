#pragma once
// The themes that have palettes: each entry's key, number and palette, from the asset
// "TilesTheme/Tiles Theme Setting". Theme index i (1 to ThemeCount - 1) is entry i - 1; index 0 is the
// default theme, which has no palette.

#include "Vesk.LD.Runtime/model/TilesThemePalette.h"
#include "Vesk.LD.Runtime/model/UnitType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct TilesThemeEntry {
    std::string key;
    int32_t number = 0;
    std::shared_ptr<TilesThemePalette> palette;
};

struct TilesThemeSetting {
    static constexpr const char* RESOURCE_NAME = "TilesTheme/Tiles Theme Setting";
    static constexpr const char* kContentFile = "settings/TilesTheme/Tiles Theme Setting.json";
    static constexpr const char* defaultTheme = "W00";

    std::vector<TilesThemeEntry> palette;

    // This asset's palette of the first entry with the key; none when no entry has it (as for the
    // default theme). Reads only this asset, never the loaded lookup.
    std::shared_ptr<TilesThemePalette> PaletteOf(std::string_view key) const;

    static std::unordered_map<std::string, std::shared_ptr<TilesThemePalette>> paletteDict;
    static std::vector<TilesThemeEntry> paletteArray;
    // Entries + 1 once loaded; 1 (the default theme alone) before.
    static int32_t ThemeCount;

    // None when the asset is missing.
    static std::shared_ptr<TilesThemeSetting> ReadFromDisk();
    // A damaged text, or an entry without a key or with a palette that cannot be loaded, gives none
    // and one error naming the entry.
    static std::shared_ptr<TilesThemeSetting> Parse(std::string_view json, const std::string& label);
    // Takes the entries; the key lookup is built by the first call only. Without the asset nothing changes.
    static void InitSingleton();

    // The default theme's values for an index without an entry.
    static int32_t GetNumber(int index);
    static std::string GetKey(int index);
    // -1 when no entry has the key.
    static int GetSettingIndex(const std::string& key);
    // None for a key without a palette (the default theme's too) and for a kind the palette lacks.
    static std::shared_ptr<const engine::Tile> GetTile(const std::string& themeKey, UnitType type);
    // Visits the entries; changes nothing in the running program.
    static void Scan(const std::string& themeKey);
};
