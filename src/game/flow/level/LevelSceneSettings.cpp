/*
 * Turns the text of a level's settings file into a checked settings value, and picks the theme key
 * from the two level keys. Parsing is all or nothing: the small readers throw a refusal that
 * carries the field at fault, and one handler in the parser turns it into the error text and
 * returns none. Members the file leaves out keep the defaults of the header. Unknown members don't
 * stop the parse.
 */
#include "game/flow/level/LevelSceneSettings.h"

#include "Vesk.LD.Runtime/model/LdDataHelper.h"
#include "engine/save/JsonReader.h"
#include "engine/text/Utf8.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

namespace {

using engine::save::Json;

// Carries the field apart from the reason, so the throwing code needs no knowledge of the file's
// name; the handler in Parse joins the three.
struct Refusal : std::runtime_error {
    std::string field;
    Refusal(std::string field, const std::string& reason)
        : std::runtime_error(reason), field(std::move(field)) {}
};

const char* TypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // The signed, unsigned and floating kinds of number all end here, so a message doesn't tell
    // them apart.
    default:
        return "a number";
    }
}

// Takes only a real JSON boolean: 0, 1 or "true" in quotes is refused, and `out` is left as it
// was.
void Bool(const std::string& field, const Json& value, bool& out) {
    if (!value.is_boolean())
        throw Refusal(field, fmt::format("expected true or false, found {}", TypeName(value)));
    out = value.get<bool>();
}

void Text(const std::string& field, const Json& value, std::string& out) {
    if (!value.is_string())
        throw Refusal(field, fmt::format("expected a string, found {}", TypeName(value)));
    out = value.get<std::string>();
}

// The first `count` characters, and whether the text had more than `longerThan` of them.
std::optional<std::string> LeadingCharacters(const std::string& text, size_t count, size_t longerThan) {
    // `index` and `cut` are byte offsets while `characters` counts decoded characters, so the cut
    // falls between characters. For "é12x" with a count of 3, the cut is at byte 4, since "é"
    // takes two bytes.
    size_t index = 0;
    size_t characters = 0;
    size_t cut = 0;
    while (index < text.size()) {
        engine::Utf8::Next(text, index);
        ++characters;
        if (characters == count)
            cut = index;
    }
    // With a count of 3 and a limit of 2, "ab" gives none, while "abcd" gives "abc".
    if (characters <= longerThan)
        return std::nullopt;
    return text.substr(0, characters >= count ? cut : text.size());
}

} // namespace

std::optional<std::string> LevelSceneSettings::ThemeKey() const {
    // A short extra key doesn't block the level key: "ab" with a level key of "caves" gives "cav".
    if (auto key = LeadingCharacters(extraLevelKey, 3, 2))
        return key;
    return LeadingCharacters(levelKey, 3, 2);
}

std::optional<LevelSceneSettings> LevelSceneSettings::Parse(std::string_view text, const std::string& file,
                                                            const TypeCheck& known, std::string& error,
                                                            std::vector<std::string>& warnings) {
    LevelSceneSettings settings;
    std::vector<std::string> unknown;
    try {
        // Checked before the reader runs, so an oversized text costs no parsing.
        if (text.size() > kMaxFileSize)
            throw Refusal("(file)", fmt::format("larger than {} bytes", kMaxFileSize));
        Json doc;
        try {
            doc = engine::save::JsonReader::Read(text, kMaxNesting);
        } catch (const std::exception& e) {
            // Rethrown as a refusal so that a syntax error reaches the caller in the same form as
            // a bad field.
            throw Refusal("(file)", fmt::format("not JSON: {}", e.what()));
        }
        if (!doc.is_object())
            throw Refusal("(file)", fmt::format("expected an object, found {}", TypeName(doc)));
        for (const auto& [name, value] : doc.items()) {
            if (name == "scene") {
                std::string scene;
                Text(name, value, scene);
                if (scene.empty())
                    throw Refusal(name, "the scene name is empty");
                // Set only after the check, so a scene name that is present is never empty.
                settings.scene = scene;
            } else if (name == "sceneFolder") {
                Text(name, value, settings.sceneFolder);
                std::string why;
                // The name becomes one folder of the scene's path, so it must pass the safe-name
                // check; the default is replaced only if the file has this member.
                if (!LdDataHelper::IsSafeName(settings.sceneFolder, &why))
                    throw Refusal(name, fmt::format("not a folder name: {}", why));
            } else if (name == "levelKey") {
                Text(name, value, settings.levelKey);
            } else if (name == "extraLevelKey") {
                Text(name, value, settings.extraLevelKey);
            } else if (name == "flow") {
                Text(name, value, settings.flow);
            } else if (name == "world") {
                Text(name, value, settings.world);
            } else if (name == "node") {
                Text(name, value, settings.node);
            } else if (name == "playBGM") {
                Bool(name, value, settings.playBGM);
            } else if (name == "stopBGM") {
                Bool(name, value, settings.stopBGM);
            } else if (name == "playTestRecord") {
                Bool(name, value, settings.playTestRecord);
            } else if (name == "forceDirectSpawn") {
                Bool(name, value, settings.forceDirectSpawn);
            } else if (name == "useCameraBoundsOnAwake") {
                Bool(name, value, settings.useCameraBoundsOnAwake);
            } else if (name == "playNextLevelOnSkip") {
                Bool(name, value, settings.playNextLevelOnSkip);
            } else if (name == "placeholder") {
                Bool(name, value, settings.placeholder);
            } else if (name == "resetDelay") {
                if (!value.is_number())
                    throw Refusal(name, fmt::format("expected seconds, found {}", TypeName(value)));
                const double seconds = value.get<double>();
                const float delay = static_cast<float>(seconds);
                // The value is tested in both widths: 1e300 is finite as a double but too large
                // for a float. Zero is accepted.
                if (!std::isfinite(seconds) || !std::isfinite(delay) || seconds < 0)
                    throw Refusal(name, "expected a finite number of seconds, at least 0");
                settings.resetDelay = delay;
            } else if (name == "hub") {
                if (!value.is_array())
                    throw Refusal(name, fmt::format("expected an array, found {}", TypeName(value)));
                // Only the outer array is checked here; the elements are kept as they are for the
                // hub's flow to read.
                settings.hub = value;
            } else if (name == "components") {
                if (!value.is_array())
                    throw Refusal(name, fmt::format("expected an array, found {}", TypeName(value)));
                for (size_t i = 0; i < value.size(); ++i) {
                    // The index is part of the field name, so a third entry without a type is
                    // reported as "components[2].type: missing".
                    const std::string field = fmt::format("components[{}]", i);
                    const Json& entry = value[i];
                    if (!entry.is_object())
                        throw Refusal(field, fmt::format("expected an object, found {}", TypeName(entry)));
                    auto type = entry.find("type");
                    if (type == entry.end())
                        throw Refusal(field + ".type", "missing");
                    std::string typeName;
                    Text(field + ".type", *type, typeName);
                    // An empty check function tests false, so then every type name passes.
                    if (known && !known(typeName))
                        throw Refusal(field + ".type", fmt::format("no component type \"{}\"", typeName));
                    // Entries keep the array's order, and the same type may appear more than once.
                    settings.components.push_back({typeName, entry});
                }
            } else {
                unknown.push_back(name);
            }
        }
    } catch (const Refusal& refusal) {
        // A text in place of the delay, for instance, gives the file's name followed by ":
        // resetDelay: expected seconds, found a string".
        error = fmt::format("{}: {}: {}", file, refusal.field, refusal.what());
        return std::nullopt;
    }
    // Reached only when nothing was refused, so a refused file reports its one error and adds no
    // warnings.
    for (const std::string& name : unknown)
        warnings.push_back(fmt::format("{}: {}: unknown member", file, name));
    return settings;
}
