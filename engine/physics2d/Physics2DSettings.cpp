/*
 * Builds the 2D physics settings in two steps: the constructor fills in complete defaults, then
 * Parse lays a JSON text over them. Load does the file work and hands the text to Parse, and
 * LoadShipped is Load on the content folder's path. A wrong top-level shape discards the whole
 * text, while a bad list entry costs that entry alone. Within Parse the layer names must be
 * settled before the ignored pairs, because the pairs are looked up by name in the table just
 * filled.
 */
#include "engine/physics2d/Physics2DSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/save/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace engine::phys2d {

namespace {

// The later casts and the shift by a layer number rely on this range. A fraction such as 3.0 is
// refused, and an unsigned value too large for int64_t turns negative and is refused too.
bool ValidIndex(const nlohmann::json& value) {
    return value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() < 32;
}

// An entry as the error shows it: its position, and its text when it is flat (a deep entry is
// not written out, which would also recurse once per level).
std::string Shown(size_t position, const nlohmann::json& entry) {
    // A scalar counts as flat; a list or object does when none of its direct items is itself a
    // list or object.
    bool flat = true;
    if (entry.is_structured())
        for (const auto& item : entry)
            flat = flat && !item.is_structured();
    // Counted from one, so the bad pair ["Player",40] at position 2 is shown as #3 ["Player",40].
    std::string text = fmt::format("#{}", position + 1);
    if (flat) {
        // The replace handler substitutes invalid UTF-8, where the default one would throw while
        // an error is being reported.
        std::string dumped = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        constexpr size_t kLongest = 80;
        if (dumped.size() > kLongest)
            dumped = dumped.substr(0, kLongest) + "...";
        text += " " + dumped;
    }
    return text;
}

} // namespace

Physics2DSettings::Physics2DSettings() {
    collisionMatrix.fill(0xFFFFFFFFu);
    for (const NamedLayer& layer : PhysicsLayers::kNamed)
        layerNames[size_t(layer.index)] = layer.name;
}

int Physics2DSettings::LayerOf(std::string_view name) const {
    // Unnamed layers hold "", so without this test an empty name would match the first of them,
    // layer 1 in the built-in table.
    if (name.empty())
        return -1;
    for (size_t i = 0; i < layerNames.size(); ++i)
        if (layerNames[i] == name)
            return int(i);
    return -1;
}

Physics2DSettings Physics2DSettings::Load(const std::filesystem::path& path) {
    constexpr std::size_t kMaxSettingsBytes = std::size_t(1) << 20;
    std::error_code ec;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and gives the defaults without a log line.
    if (!std::filesystem::exists(path, ec))
        return {};
    std::string reason;
    const std::optional<std::string> text = save::ReadFileOrReason(path, kMaxSettingsBytes, reason);
    if (!text) {
        Log::Error("Physics 2D settings \"{}\" cannot be read: {}; the defaults are used", path.string(),
                   reason);
        return {};
    }
    return Parse(*text, path.string());
}

Physics2DSettings Physics2DSettings::LoadShipped() {
    return Load(Resources::ContentPath(kContentFile));
}

Physics2DSettings Physics2DSettings::Parse(std::string_view text, const std::string& source) {
    Physics2DSettings settings;
    // With exceptions off, malformed text yields a discarded value, which the first check below
    // turns into the defaults.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    auto fail = [&](const char* why) {
        Log::Error("Physics 2D settings \"{}\": {}; the defaults are used", source, why);
        return Physics2DSettings();
    };
    size_t position = 0;
    // Reads `position` by reference, so both loops reset it before they start and advance it past
    // bad entries as well.
    auto skip = [&](const char* table, const nlohmann::json& entry, const char* why) {
        Log::Error("Physics 2D settings \"{}\": {} {} skipped: {}", source, table, Shown(position, entry),
                   why);
    };
    if (doc.is_discarded() || !doc.is_object())
        return fail("not a JSON object");
    const auto triggers = doc.find("queriesHitTriggers");
    if (triggers != doc.end() && !triggers->is_boolean())
        return fail("\"queriesHitTriggers\" is not true or false");
    const auto layers = doc.find("layers");
    if (layers != doc.end() && !layers->is_array())
        return fail("\"layers\" is not a list");
    const auto ignored = doc.find("ignoreLayerCollisions");
    if (ignored != doc.end() && !ignored->is_array())
        return fail("\"ignoreLayerCollisions\" is not a list");

    if (triggers != doc.end())
        settings.queriesHitTriggers = triggers->get<bool>();
    if (layers != doc.end()) {
        // The file's table replaces the built-in names whole.
        settings.layerNames.fill({});
        position = 0;
        for (const auto& entry : *layers) {
            const auto index = entry.is_object() ? entry.find("index") : entry.end();
            const auto name = entry.is_object() ? entry.find("name") : entry.end();
            // The order of these tests matters: each branch relies on the ones before it, so the
            // index is known to be in range before it subscripts the table. For a repeated index
            // or name the first entry wins.
            if (!entry.is_object() || index == entry.end() || name == entry.end() || !name->is_string()) {
                skip("layer", entry, "not an index and a name");
            } else if (!ValidIndex(*index)) {
                skip("layer", entry, "the index is not 0..31");
            } else if (name->get_ref<const std::string&>().empty()) {
                skip("layer", entry, "the name is empty");
            } else if (!settings.layerNames[index->get<size_t>()].empty()) {
                skip("layer", entry, "the index is named already");
            } else if (settings.LayerOf(name->get_ref<const std::string&>()) >= 0) {
                skip("layer", entry, "the name is taken already");
            } else {
                settings.layerNames[index->get<size_t>()] = name->get<std::string>();
            }
            ++position;
        }
    }
    if (ignored != doc.end()) {
        position = 0;
        for (const auto& entry : *ignored) {
            // A side is a layer's name, or its index as older files wrote it.
            auto layerOf = [&](const nlohmann::json& side) {
                if (side.is_string())
                    return settings.LayerOf(side.get_ref<const std::string&>());
                return ValidIndex(side) ? side.get<int>() : -1;
            };
            const int a = entry.is_array() && entry.size() == 2 ? layerOf(entry[0]) : -1;
            const int b = entry.is_array() && entry.size() == 2 ? layerOf(entry[1]) : -1;
            if (!entry.is_array() || entry.size() != 2) {
                skip("ignored pair", entry, "not two layers");
            } else if (a < 0 || b < 0) {
                skip("ignored pair", entry, "it names an unknown layer");
            } else {
                // Both rows change so that the matrix stays symmetric: for layers 3 and 8, row 3
                // loses bit 8 (0xFFFFFEFF) and row 8 loses bit 3 (0xFFFFFFF7). A repeated pair
                // changes nothing more, and a layer paired with itself clears its own bit.
                settings.collisionMatrix[size_t(a)] &= ~(1u << b);
                settings.collisionMatrix[size_t(b)] &= ~(1u << a);
            }
            ++position;
        }
    }
    return settings;
}

} // namespace engine::phys2d
