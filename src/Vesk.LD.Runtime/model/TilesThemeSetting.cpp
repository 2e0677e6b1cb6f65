/*
 * Loads the list of themes and keeps it in static tables that the lookups by index and key read.
 * The asset is registered with a function that reads and parses the content file, and parsing
 * loads each entry's palette on the way. InitSingleton then copies the entries into the array,
 * fills the key map and sets the count; before it has run, the static lookups find no entries.
 */
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

std::unordered_map<std::string, std::shared_ptr<TilesThemePalette>> TilesThemeSetting::paletteDict;
std::vector<TilesThemeEntry> TilesThemeSetting::paletteArray;
int32_t TilesThemeSetting::ThemeCount = 1;

namespace {

// Set only once an asset was found, so a failed InitSingleton leaves it false and a later call can
// still build the key lookup.
bool gDictBuilt = false;

std::shared_ptr<TilesThemeSetting> ReadContentFile() {
    const auto file = engine::Resources::ContentPath(TilesThemeSetting::kContentFile);
    const auto text = engine::Resources::ReadContentText(TilesThemeSetting::kContentFile);
    if (!text) {
        engine::Log::Warning("The tile theme settings \"{}\" cannot be read", file.string());
        return nullptr;
    }
    return TilesThemeSetting::Parse(*text, file.string());
}

void RegisterAsset() {
    engine::Resources::Register<TilesThemeSetting>(TilesThemeSetting::RESOURCE_NAME, ReadContentFile);
}

// Runs during static initialization: the comma expression registers the asset first, then the
// reset callback. The callback must clear gDictBuilt along with the tables, or the next
// InitSingleton would leave the emptied map empty.
const bool kRegistered = (RegisterAsset(), engine::StaticReset::Register([] {
                              TilesThemeSetting::paletteDict.clear();
                              TilesThemeSetting::paletteArray.clear();
                              TilesThemeSetting::ThemeCount = 1;
                              gDictBuilt = false;
                              RegisterAsset();
                          }));

struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

std::shared_ptr<TilesThemeSetting> TilesThemeSetting::ReadFromDisk() {
    (void)kRegistered;
    if (!engine::Resources::Exists(RESOURCE_NAME))
        return nullptr;
    return engine::Resources::Load<TilesThemeSetting>(RESOURCE_NAME);
}

std::shared_ptr<TilesThemeSetting> TilesThemeSetting::Parse(std::string_view json, const std::string& label) {
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("The tile theme settings \"{}\" are damaged", label);
        return nullptr;
    }
    auto asset = std::make_shared<TilesThemeSetting>();
    try {
        // Settings without a list are valid and give an asset with no entries, which makes
        // ThemeCount 1.
        if (!doc.contains("palette"))
            return asset;
        const auto& items = doc.at("palette");
        if (!items.is_array())
            throw BadEntry("\"palette\" must be a list");
        for (std::size_t i = 0; i < items.size(); ++i) {
            const std::string where = fmt::format("palette[{}]", i);
            const auto& item = items[i];
            TilesThemeEntry entry;
            if (!item.is_object() || !item.contains("key") || !item.at("key").is_string())
                throw BadEntry(fmt::format("{}: \"key\" must be text", where));
            entry.key = item.at("key").get<std::string>();
            // An entry without a number keeps 0. The test accepts 2 but rejects 2.0, which the
            // parser stores as a floating-point value.
            if (item.contains("number")) {
                if (!item.at("number").is_number_integer())
                    throw BadEntry(fmt::format("{}: \"number\" must be a whole number", where));
                entry.number = item.at("number").get<int32_t>();
            }
            if (!item.contains("palette") || !item.at("palette").is_string())
                throw BadEntry(fmt::format("{}: \"palette\" must name a palette", where));
            // A palette that fails to load rejects the whole settings, not just its entry. Load or
            // Parse has logged the cause by then where the content file was at fault; the throw
            // adds which entry asked for it.
            entry.palette = TilesThemePalette::Load(item.at("palette").get<std::string>());
            if (!entry.palette)
                throw BadEntry(fmt::format("{}: the palette \"{}\" is not loaded", where,
                                           item.at("palette").get<std::string>()));
            asset->palette.push_back(std::move(entry));
        }
    } catch (const BadEntry& error) {
        engine::Log::Error("The tile theme settings \"{}\" are not loaded: {}", label, error.what());
        return nullptr;
    }
    return asset;
}

std::shared_ptr<TilesThemePalette> TilesThemeSetting::PaletteOf(std::string_view key) const {
    for (const TilesThemeEntry& entry : palette)
        if (entry.key == key)
            return entry.palette;
    return nullptr;
}

void TilesThemeSetting::InitSingleton() {
    const std::shared_ptr<TilesThemeSetting> asset = ReadFromDisk();
    if (!asset)
        return;
    // The entries are copied, but each palette object stays shared with the asset and with the key
    // map, so its tile lookup is built once for them together.
    paletteArray = asset->palette;
    if (!gDictBuilt) {
        gDictBuilt = true;
        // For a repeated key emplace keeps the first entry, which agrees with PaletteOf and
        // GetSettingIndex, as both search from the front.
        for (const TilesThemeEntry& entry : paletteArray)
            paletteDict.emplace(entry.key, entry.palette);
    }
    // The extra one is the default theme: three entries give 4, for theme indices 0 to 3.
    ThemeCount = static_cast<int32_t>(paletteArray.size()) + 1;
}

// The index is a position in paletteArray, not a theme index: position 0 belongs to theme index 1.
int32_t TilesThemeSetting::GetNumber(int index) {
    if (index < 0 || index >= static_cast<int>(paletteArray.size()))
        return 0;
    return paletteArray[static_cast<std::size_t>(index)].number;
}

std::string TilesThemeSetting::GetKey(int index) {
    if (index < 0 || index >= static_cast<int>(paletteArray.size()))
        return defaultTheme;
    return paletteArray[static_cast<std::size_t>(index)].key;
}

// The result is a position that GetNumber and GetKey accept as it is. Even -1 may be passed on,
// since both answer it with the default theme's values.
int TilesThemeSetting::GetSettingIndex(const std::string& key) {
    for (std::size_t i = 0; i < paletteArray.size(); ++i)
        if (paletteArray[i].key == key)
            return static_cast<int>(i);
    return -1;
}

// Reads the key map only, so it finds nothing until InitSingleton has taken the asset.
std::shared_ptr<const engine::Tile> TilesThemeSetting::GetTile(const std::string& themeKey, UnitType type) {
    auto it = paletteDict.find(themeKey);
    if (it == paletteDict.end() || !it->second)
        return nullptr;
    return it->second->GetTile(type);
}

void TilesThemeSetting::Scan(const std::string& /*themeKey*/) {
    (void)ReadFromDisk();
}
