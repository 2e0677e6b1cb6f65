/*
 * Loads the progress settings asset from JSON and converts its unlockables to and from an editable
 * text. Parse is registered as the loader for the resource path during static initialization, and
 * Get asks the resource system for that path. Parse reads the list and the text independently, so
 * after a change to one side the caller has to run the matching conversion to bring the other into
 * line.
 */
#include "game/services/GameProgressSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "game/services/SettingsAsset.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// The comma operator registers the asset first and then hands the same function to StaticReset.
// The constant exists so that both calls run during static initialization.
const bool kRegistered =
    (GameProgressSettings::RegisterShipped(), engine::StaticReset::Register(&GameProgressSettings::RegisterShipped));

// Returns one part more than there are separators and keeps empty ones: "a,,b" gives "a", "" and
// "b", and an empty text gives one empty part, so fields[0] exists for every line. The views point
// into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

// A missing list reads as empty, while a value that is not an array throws; Parse turns the
// exception into its one logged error.
std::vector<GameProgressSettingsEntry> ReadEntries(const nlohmann::json& doc, const char* key) {
    std::vector<GameProgressSettingsEntry> entries;
    auto it = doc.find(key);
    if (it == doc.end())
        return entries;
    for (const nlohmann::json& item : it->get_ref<const nlohmann::json::array_t&>()) {
        if (!item.is_object())
            throw std::runtime_error(std::string("an entry of \"") + key + "\" is not an object");
        GameProgressSettingsEntry entry;
        SettingsAsset::Field(item, "key", entry.key);
        SettingsAsset::Field(item, "defaultUnlockOnSteam", entry.defaultUnlockOnSteam);
        SettingsAsset::Field(item, "defaultUnlockOnConsole", entry.defaultUnlockOnConsole);
        SettingsAsset::Field(item, "desc", entry.desc);
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

bool GameProgressSettings::TryParseTruth(std::string_view text, bool& value) {
    // The cast matters: isspace and tolower are undefined for negative values, which a plain char
    // can hold for bytes beyond ASCII.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Only the text is lowered, so the word must be given in lower case. The sizes are compared
    // first because std::equal would otherwise read past the end of a shorter word.
    auto equals = [&](std::string_view word) {
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equals("true")) {
        value = true;
        return true;
    }
    if (equals("false")) {
        value = false;
        return true;
    }
    return false;
}

bool GameProgressSettings::ParseRawTextUnlockables() {
    unlockables.clear();
    int lineNumber = 0;
    for (std::string_view line : Split(rawText, NEW_LINE)) {
        ++lineNumber;
        if (line.empty())
            continue;
        const std::vector<std::string_view> fields = Split(line, COMMA);
        GameProgressSettingsEntry entry;
        entry.key = std::string(fields[0]);
        // Flags are read only from lines of three or four fields; any other count keeps just the
        // key, with both flags off. "A,True,False" starts unlocked on Steam alone, "A,True" on
        // neither.
        if (fields.size() == 3 || fields.size() == 4) {
            if (!TryParseTruth(fields[1], entry.defaultUnlockOnSteam) ||
                !TryParseTruth(fields[2], entry.defaultUnlockOnConsole)) {
                engine::Log::Error("Game Progress Settings: line {} (\"{}\") has a flag that is neither True nor False",
                                   lineNumber, line);
                return false;
            }
            if (fields.size() == 4)
                entry.desc = std::string(fields[3]);
        }
        unlockables.push_back(std::move(entry));
    }
    return true;
}

// Writes each entry as four fields, such as "A,True,False,note". Nothing is escaped, so keys and
// descriptions must hold no comma or line break: the description "a,b" would make five fields, and
// reading the line back would drop its flags. The final line break leaves an empty last line,
// which the reader skips.
void GameProgressSettings::ParseToRawUnlockables() {
    std::string text;
    for (const GameProgressSettingsEntry& entry : unlockables) {
        text += entry.key;
        text += COMMA;
        text += entry.defaultUnlockOnSteam ? "True" : "False";
        text += COMMA;
        text += entry.defaultUnlockOnConsole ? "True" : "False";
        text += COMMA;
        text += entry.desc;
        text += NEW_LINE;
    }
    rawText = std::move(text);
}

std::shared_ptr<GameProgressSettings> GameProgressSettings::Parse(std::string_view text, const std::string& label) {
    auto doc = SettingsAsset::ParseObject(text, label);
    if (!doc)
        return nullptr;
    auto settings = std::make_shared<GameProgressSettings>();
    try {
        settings->unlockables = ReadEntries(*doc, "unlockables");
        settings->features = ReadEntries(*doc, "features");
        SettingsAsset::Field(*doc, "rawText", settings->rawText);
    } catch (const std::exception& error) {
        engine::Log::Error("Settings asset \"{}\" does not fit the progress settings: {}", label, error.what());
        return nullptr;
    }
    return settings;
}

std::shared_ptr<GameProgressSettings> GameProgressSettings::Get() {
    (void)kRegistered;
    // Existence is asked first, so an absent asset gives null without a load being tried.
    return engine::Resources::Exists(kResourcePath) ? engine::Resources::Load<GameProgressSettings>(kResourcePath)
                                                    : nullptr;
}

void GameProgressSettings::RegisterShipped() {
    SettingsAsset::RegisterFile<GameProgressSettings>(kResourcePath, &GameProgressSettings::Parse);
}
