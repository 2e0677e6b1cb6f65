/*
 * Turns a JSON description of a save slot into the slot's encrypted bytes. Encrypt parses the
 * text, walks the top-level members and collects what they give in a progress record, a list of
 * map records and optional skins; it saves them to the file object only once the whole description
 * has been accepted. The helpers report a problem by throwing FieldError, which knows the field
 * but not the source, and Encrypt adds the label and rethrows it as Refused. EncryptFile only
 * supplies the text.
 */
#include "support/SlotRecord.h"

#include "Drumel.Common/GameEnums.h"
#include "engine/save/JsonReader.h"
#include "engine/save/SaveFile.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/LevelMapData.h"
#include "game/services/PlayerSkinData.h"
#include "game/services/VeskSave.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

namespace engine::testing {

namespace {

using Json = engine::save::Json;

// A field and its problem, named with the file by the caller.
struct FieldError {
    // The path to the member, such as "maps.W01.finished[0]", or "(file)" when the document as a
    // whole is at fault.
    std::string field;
    std::string reason;
};

const char* TypeName(const Json& value) {
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    if (value.is_string())
        return "a string";
    if (value.is_boolean())
        return "a boolean";
    if (value.is_number())
        return "a number";
    return "null";
}

// An empty string is refused like a wrong type, so callers can use the result as a key or level
// name without checking it again.
std::string Text(const std::string& field, const Json& value) {
    if (!value.is_string())
        throw FieldError{field, fmt::format("expected a string, found {}", TypeName(value))};
    std::string text = value.get<std::string>();
    if (text.empty())
        throw FieldError{field, "the string is empty"};
    return text;
}

std::vector<std::string> Texts(const std::string& field, const Json& value) {
    if (!value.is_array())
        throw FieldError{field, fmt::format("expected an array of strings, found {}", TypeName(value))};
    std::vector<std::string> texts;
    // The index becomes part of the field, so a bad second entry of "features" is reported as
    // "features[1]".
    for (size_t i = 0; i < value.size(); ++i)
        texts.push_back(Text(fmt::format("{}[{}]", field, i), value[i]));
    return texts;
}

// Returns the reference it was given, not a copy, so the callers' loops over items() walk the
// parsed document itself, which must outlive them.
const Json& Object(const std::string& field, const Json& value) {
    if (!value.is_object())
        throw FieldError{field, fmt::format("expected an object, found {}", TypeName(value))};
    return value;
}

// A name must be known to the enum, while a number is checked for range only and may match no
// reason.
int32_t Reason(const Json& value) {
    if (value.is_number_integer()) {
        // Read as 64 bits so that the range is checked before narrowing: 2147483647 passes,
        // 2147483648 is refused.
        const int64_t number = value.get<int64_t>();
        if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
            throw FieldError{"reason", fmt::format("{} is outside a 32-bit number", number)};
        return static_cast<int32_t>(number);
    }
    if (value.is_string()) {
        const std::string name = value.get<std::string>();
        if (auto number = EnumInfoOf(EnterWorldBaseReason{}).ValueOf(name))
            return *number;
        throw FieldError{"reason", fmt::format("\"{}\" names no entry reason", name)};
    }
    // A fraction such as 2.5 also ends up here, because it is a number but not an integer.
    throw FieldError{"reason", fmt::format("expected a reason's name or number, found {}", TypeName(value))};
}

LevelMapData MapRecord(const std::string& world, const Json& value) {
    const std::string field = fmt::format("maps.{}", world);
    LevelMapData record;
    record.worldKey = world;
    // Finds the level's node or adds one, so a level named in several members shares a single
    // node. The second lookup is needed to return the stored node; `added` is a local that dies
    // with the call.
    auto node = [&](const std::string& level) -> LevelMapNodeData& {
        if (LevelMapNodeData* found = record.GetNodeData(level))
            return *found;
        LevelMapNodeData added;
        added.name = level;
        record.nodeDataDict.insert_or_assign(level, added);
        return *record.GetNodeData(level);
    };
    // The branches only ever set flags to true, so the order of the members does not matter. With
    // "finished": ["L24"], "unlocked": ["L25"] and "current": "L24", L24 gets all three flags and
    // L25 only isUnlock.
    for (const auto& [name, member] : Object(field, value).items()) {
        const std::string at = fmt::format("{}.{}", field, name);
        if (name == "finished") {
            for (const std::string& level : Texts(at, member)) {
                LevelMapNodeData& data = node(level);
                data.isUnlock = data.isPlayed = data.isFinished = true;
            }
        } else if (name == "unlocked") {
            for (const std::string& level : Texts(at, member))
                node(level).isUnlock = true;
        } else if (name == "current") {
            record.currentLevel = Text(at, member);
            node(*record.currentLevel).isUnlock = true;
        } else {
            throw FieldError{at, "unknown member"};
        }
    }
    return record;
}

// A skin the description leaves out keeps the value a new PlayerSkinData starts with.
PlayerSkinData Skins(const Json& value) {
    PlayerSkinData skins;
    for (const auto& [name, member] : Object(PlayerSkinData::KEY, value).items()) {
        const std::string at = fmt::format("{}.{}", PlayerSkinData::KEY, name);
        if (name == "kittySkinKey")
            skins.kittySkinKey = Text(at, member);
        else if (name == "toastSkinKey")
            skins.toastSkinKey = Text(at, member);
        else
            throw FieldError{at, "unknown member"};
    }
    return skins;
}

} // namespace

std::string SlotRecord::Encrypt(std::string_view description, const std::string& label, int slot) {
    const std::string path = GameProgress::GetDataPath(slot);
    engine::save::SaveFile file = engine::save::SaveFile::New(
        engine::save::SaveSettings::Encrypted(path, VeskSaveSettings::kDefaultPassword));
    try {
        Json doc;
        // Parser errors become a FieldError here, so that they leave with the label like any other
        // refusal.
        try {
            doc = engine::save::JsonReader::Read(description, 16);
        } catch (const std::exception& e) {
            throw FieldError{"(file)", fmt::format("not JSON: {}", e.what())};
        }
        GameProgressData record = GameProgressData::New();
        std::vector<LevelMapData> maps;
        // Stays empty unless the description has the skins member, and then no skins record is
        // saved. The progress record is saved even for "{}".
        std::optional<PlayerSkinData> skins;
        for (const auto& [name, value] : Object("(file)", doc).items()) {
            if (name == "features") {
                for (const std::string& key : Texts(name, value))
                    record.SetFeatureOn(key);
            } else if (name == "unlocks") {
                for (const std::string& key : Texts(name, value))
                    record.SetUnlock(key);
            } else if (name == "reason") {
                record.enterWorldBaseReason = Reason(value);
            } else if (name == "maps") {
                for (const auto& [world, map] : Object(name, value).items())
                    maps.push_back(MapRecord(world, map));
            } else if (name == PlayerSkinData::KEY) {
                skins = Skins(value);
            } else {
                throw FieldError{name, "unknown member"};
            }
        }
        // In the order the game's own save writes them.
        for (LevelMapData& map : maps)
            map.Save(file);
        file.Save(GameProgressData::KEY, record);
        if (skins)
            file.Save(PlayerSkinData::KEY, *skins);
    } catch (const FieldError& error) {
        // Gives, for example, "slot.json: features[1]: expected a string, found a number". Only
        // FieldError is translated; an exception from the records or the save library passes
        // through unchanged.
        throw Refused(fmt::format("{}: {}: {}", label, error.field, error.reason));
    }
    return file.Serialize();
}

std::string SlotRecord::EncryptFile(const std::filesystem::path& file, const std::string& label, int slot) {
    // Binary mode keeps the bytes as they are on disk, with no newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Refused(fmt::format("{}: (file): cannot be read", label));
    std::stringstream text;
    // An empty file leaves `text` empty and goes on to the parser as an empty string.
    text << in.rdbuf();
    return Encrypt(text.str(), label, slot);
}

} // namespace engine::testing
