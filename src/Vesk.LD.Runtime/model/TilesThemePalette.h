#pragma once
// One theme's palette: the tile each unit kind is drawn with under that theme. A settings asset read
// from "TilesTheme/<name>" (content/settings/TilesTheme/<name>.json).

#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/render/TileMap.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct UnitType2Tile {
    UnitType type = UnitType::None;
    std::shared_ptr<const engine::Tile> ruleTile;
};

struct TilesThemePalette {
    static constexpr const char* kResourceFolder = "TilesTheme/";
    static constexpr const char* kContentFolder = "settings/TilesTheme/";

    std::string key;
    std::vector<UnitType2Tile> mainData;

    // The palette by name: a registered resource under "TilesTheme/", else the content file; none
    // with one error when it is missing or damaged.
    static std::shared_ptr<TilesThemePalette> Load(const std::string& name);
    // A damaged text, an unknown kind or a tile without a name gives none and one error naming the entry.
    static std::shared_ptr<TilesThemePalette> Parse(std::string_view json, const std::string& label);

    // Builds the lookup once, from `mainData` in order (the first tile of a kind wins).
    void Init();
    // None when the palette has no tile for the kind.
    std::shared_ptr<const engine::Tile> GetTile(UnitType type);
    void Scan() {}

private:
    std::unordered_map<UnitType, std::shared_ptr<const engine::Tile>> tileDict_;
    bool tileDictBuilt_ = false;
};
