/*
 * Reads a theme's palette from JSON and answers which tile a unit kind gets. Load prefers a
 * registered resource and otherwise hands the text of the content file to Parse, which fills a new
 * object and returns it only when no entry is bad. Lookups go through a map that the first GetTile
 * builds from mainData, so entries appended after that are not found.
 */
#include "Vesk.LD.Runtime/model/TilesThemePalette.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>

namespace {

// Carries the message for the first bad entry up from the nested readers to the one catch in
// Parse, which logs it with the label.
struct BadEntry : std::runtime_error {
    using std::runtime_error::runtime_error;
};

engine::Color ReadColor(const nlohmann::json& value, const std::string& where) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        throw BadEntry(fmt::format("{}: \"color\" must be a list of 3 or 4 numbers", where));
    // Alpha starts at 1, so [0.2, 0.4, 0.6] gives (0.2, 0.4, 0.6, 1), while a fourth number
    // replaces it. The numbers are not limited to a range.
    float channel[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number())
            throw BadEntry(fmt::format("{}: \"color\" must be a list of 3 or 4 numbers", where));
        channel[i] = value[i].get<float>();
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

std::shared_ptr<const engine::Tile> ReadTile(const nlohmann::json& value, const std::string& where) {
    // The kind of value is tested before it is read, because the exceptions of the JSON library
    // are not BadEntry and would pass the catch in Parse.
    if (!value.is_object() || !value.contains("name") || !value.at("name").is_string() ||
        value.at("name").get<std::string>().empty())
        throw BadEntry(fmt::format("{}: a tile needs a \"name\"", where));
    auto tile = std::make_shared<engine::Tile>();
    tile->name = value.at("name").get<std::string>();
    // The color is optional; without it the tile keeps the default that engine::Tile gives it.
    if (value.contains("color"))
        tile->color = ReadColor(value.at("color"), where);
    return tile;
}

} // namespace

std::shared_ptr<TilesThemePalette> TilesThemePalette::Load(const std::string& name) {
    const std::string path = kResourceFolder + name;
    if (engine::Resources::Exists(path))
        return engine::Resources::Load<TilesThemePalette>(path);
    const std::string relative = kContentFolder + name + ".json";
    const auto file = engine::Resources::ContentPath(relative);
    const auto text = engine::Resources::ReadContentText(relative);
    if (!text) {
        engine::Log::Error("The tile palette \"{}\" cannot be read from \"{}\"", name, file.string());
        return nullptr;
    }
    return Parse(*text, file.string());
}

std::shared_ptr<TilesThemePalette> TilesThemePalette::Parse(std::string_view json, const std::string& label) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value, which the next test catches.
    const nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("The tile palette \"{}\" is damaged", label);
        return nullptr;
    }
    // Both members are optional: the text {} gives a palette with an empty key and no tiles.
    auto palette = std::make_shared<TilesThemePalette>();
    try {
        if (doc.contains("key")) {
            if (!doc.at("key").is_string())
                throw BadEntry("\"key\" must be text");
            palette->key = doc.at("key").get<std::string>();
        }
        if (doc.contains("mainData")) {
            const auto& items = doc.at("mainData");
            if (!items.is_array())
                throw BadEntry("\"mainData\" must be a list");
            for (std::size_t i = 0; i < items.size(); ++i) {
                const std::string where = fmt::format("mainData[{}]", i);
                const auto& item = items[i];
                if (!item.is_object() || !item.contains("type") || !item.at("type").is_string())
                    throw BadEntry(fmt::format("{}: \"type\" must name a unit kind", where));
                const auto typeName = item.at("type").get<std::string>();
                // An unknown name gives an empty optional, so the cast to UnitType below is
                // reached only with a value the enum lists.
                const std::optional<int32_t> type = EnumInfoOf(UnitType{}).ValueOf(typeName);
                if (!type)
                    throw BadEntry(fmt::format("{}: unknown unit kind \"{}\"", where, typeName));
                if (!item.contains("ruleTile"))
                    throw BadEntry(fmt::format("{}: \"ruleTile\" is missing", where));
                palette->mainData.push_back(
                    {static_cast<UnitType>(*type), ReadTile(item.at("ruleTile"), where)});
            }
        }
    } catch (const BadEntry& error) {
        engine::Log::Error("The tile palette \"{}\" is not loaded: {}", label, error.what());
        // Entries read before the bad one go away with the local palette, so a caller can't get
        // half a list.
        return nullptr;
    }
    return palette;
}

void TilesThemePalette::Init() {
    if (tileDictBuilt_)
        return;
    // A flag rather than an empty map marks the work as done, so a palette without entries isn't
    // walked again at each lookup.
    tileDictBuilt_ = true;
    for (const UnitType2Tile& entry : mainData)
        tileDict_.emplace(entry.type, entry.ruleTile);
}

std::shared_ptr<const engine::Tile> TilesThemePalette::GetTile(UnitType type) {
    Init();
    auto it = tileDict_.find(type);
    return it == tileDict_.end() ? nullptr : it->second;
}
