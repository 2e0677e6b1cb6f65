/*
 * Loads the button prompt tables from a JSON settings asset, indexes them by key and answers
 * lookups from one shared instance. The lookups call TryInit first, so the asset is read on first
 * use and no caller has to load it. Parsing fills plain lists and indexing then builds
 * dictionaries over them, many of which point into those lists, so the lists must not change after
 * indexing. A missing or damaged asset gives empty tables, and lookups then fall back to the key
 * itself, an empty text or null.
 */
#include "game/characters/ButtonPromptData.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Controller.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/SpriteSheet.h"
#include "game/services/GameSettings.h"
#include "game/services/SettingsAsset.h"

#include <fmt/format.h>

std::shared_ptr<ButtonPromptData> ButtonPromptData::Instance;

namespace {

using Data = ButtonPromptData;

// Drops the shared instance on a static reset; the next lookup loads the asset again.
const bool gResetRegistered = engine::StaticReset::Register([] { ButtonPromptData::Instance.reset(); });

std::string SpriteTag(const std::string& name) {
    return fmt::format("<sprite name=\"{}\">", name);
}

// An absent list counts as empty, while a value of another kind throws and is caught in Parse. The
// empty list is static because a reference to it is returned.
const nlohmann::json& ListOf(const nlohmann::json& doc, const char* name) {
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = doc.find(name);
    if (it == doc.end())
        return empty;
    if (!it->is_array())
        throw std::runtime_error(fmt::format("\"{}\" is not a list", name));
    return *it;
}

// A missing member or a wrong type throws here, so a single bad entry makes Parse give up all the
// tables, not just that entry.
std::vector<Data::ButtonPromptDataEntry> ReadEntries(const nlohmann::json& doc, const char* name) {
    std::vector<Data::ButtonPromptDataEntry> out;
    for (const auto& item : ListOf(doc, name))
        out.push_back({item.at("key").get<std::string>(), item.at("values").get<std::vector<std::string>>()});
    return out;
}

std::vector<Data::ButtonPromptDataEntrySingle> ReadSingles(const nlohmann::json& list) {
    std::vector<Data::ButtonPromptDataEntrySingle> out;
    for (const auto& item : list)
        out.push_back({item.at("key").get<std::string>(), item.at("value").get<std::string>()});
    return out;
}

// Keeps the first entry of each key; a repeat gets one warning.
template <class Map, class Value>
void AddUnique(Map& map, const std::string& key, Value value, const char* list) {
    // Emplace leaves an existing key untouched, which is what makes the first entry win.
    if (!map.emplace(key, std::move(value)).second)
        engine::Log::Warning("Button prompt data: \"{}\" is listed twice in {}; the first is kept", key,
                             list);
}

} // namespace

// The hyphens fall after 8, 4, 4 and 4 digits, at indices 8, 13, 18 and 23 of 36 characters.
// Capital hex digits are refused, so ids in the asset must be in lower case.
bool ButtonPromptData::IsHardwareId(std::string_view text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Does not index the result and never answers null; UseInstance does the indexing.
std::shared_ptr<ButtonPromptData> ButtonPromptData::Parse(std::string_view text, const std::string& label) {
    auto data = std::make_shared<ButtonPromptData>();
    auto doc = SettingsAsset::ParseObject(text, label);
    if (!doc)
        return data;
    try {
        data->mainData = ReadEntries(*doc, "mainData");
        data->actionToInputList = ReadEntries(*doc, "actionToInputList");
        data->actionFallbackList = ReadEntries(*doc, "actionFallbackList");
        data->keyBindingList = ReadEntries(*doc, "keyBindingList");
        for (const auto& item : ListOf(*doc, "keycodeDataList"))
            data->keycodeDataList.push_back(
                {item.at("key").get<std::string>(), ReadSingles(item.at("values"))});
        data->nameTohardwareTypeGuidList = ReadSingles(ListOf(*doc, "nameTohardwareTypeGuidList"));
        data->spriteStringMergeList = ReadSingles(ListOf(*doc, "spriteStringMergeList"));
    } catch (const std::exception& e) {
        engine::Log::Error("Settings asset \"{}\" does not fit the button prompt data: {}", label, e.what());
        // Answers a fresh object instead of the one being filled, so that lists read before the
        // failure do not survive as a half-loaded set.
        return std::make_shared<ButtonPromptData>();
    }
    return data;
}

// Hardware names go first, because the key table below replaces names with ids through that
// dictionary, which maps name to id.
void ButtonPromptData::Index() {
    for (const auto& entry : nameTohardwareTypeGuidList) {
        if (!IsHardwareId(entry.value)) {
            engine::Log::Warning(
                "Button prompt data: hardware \"{}\" has the id \"{}\", which is not a hardware "
                "id; it is skipped",
                entry.key, entry.value);
            continue;
        }
        AddUnique(hardwareTypeGuidToNameDict_, entry.key, entry.value, "nameTohardwareTypeGuidList");
    }
    for (const auto& entry : mainData)
        AddUnique(mainDict_, entry.key, &entry.values, "mainData");
    for (const auto& entry : actionToInputList)
        AddUnique(actionToInputDict_, entry.key, &entry.values, "actionToInputList");
    for (const auto& entry : keycodeDataList) {
        std::vector<ButtonPromptDataEntrySingle> pairs;
        for (const auto& pair : entry.values) {
            std::string hardware = pair.key;
            // A listed name becomes its id; "general", a hardware id and a pad layout name are
            // kept as they stand. Anything else could not be matched by a lookup, so it is
            // skipped.
            if (auto it = hardwareTypeGuidToNameDict_.find(hardware); it != hardwareTypeGuidToNameDict_.end())
                hardware = it->second;
            else if (hardware != GENERAL && !IsHardwareId(hardware) && !IsPadLayoutName(hardware)) {
                engine::Log::Warning(
                    "Button prompt data: \"{}\" names the hardware \"{}\", which is neither a "
                    "hardware id, a pad layout nor a listed name; the pair is skipped",
                    entry.key, pair.key);
                continue;
            }
            bool repeated = false;
            // Compares after names are replaced, so a pair given by name and another given by that
            // hardware's id count as a repeat.
            for (const auto& kept : pairs)
                repeated |= kept.key == hardware;
            if (repeated) {
                engine::Log::Warning(
                    "Button prompt data: \"{}\" lists the hardware \"{}\" twice; the first is kept",
                    entry.key, pair.key);
                continue;
            }
            pairs.push_back({hardware, pair.value});
        }
        // Moves the resolved pairs into the dictionary, unlike the tables that point into the
        // lists, because the pairs exist only in this loop.
        AddUnique(keycodeDataDict_, entry.key, std::move(pairs), "keycodeDataList");
    }
    for (const auto& entry : actionFallbackList)
        AddUnique(actionFallbackDict_, entry.key, &entry.values, "actionFallbackList");
    for (const auto& entry : spriteStringMergeList)
        AddUnique(spriteStringMergeDict_, entry.key, entry.value, "spriteStringMergeList");
    for (const auto& entry : keyBindingList)
        AddUnique(keyBindingDict_, entry.key, &entry.values, "keyBindingList");
}

void ButtonPromptData::TryInit() {
    if (Instance)
        return;
    // Appended, not `+`: g++ 12 reads the moved temporary of `string + ".json"` as an overrun.
    const std::string file = std::string(RESOURCE_PATH).append(".json");
    auto text = SettingsAsset::ReadText(file);
    if (!text) {
        engine::Log::Error("Settings asset \"{}\" is missing: button prompts keep their tags", file);
        // Installs empty tables so that later calls find an instance, and the missing file is
        // neither read nor reported again at each lookup.
        UseInstance(std::make_shared<ButtonPromptData>());
        return;
    }
    UseInstance(Parse(*text, file));
}

// Pointers given out earlier by GetInputActions and GetFallBackActions belong to the old instance,
// so they must not be kept across this call.
void ButtonPromptData::ForceInit() {
    Instance.reset();
    TryInit();
}

// Needs data that is not null and has not been indexed before: Index adds to the dictionaries
// without clearing them, so a second pass would report every entry as a repeat.
void ButtonPromptData::UseInstance(std::shared_ptr<ButtonPromptData> data) {
    Instance = std::move(data);
    Instance->Index();
}

// Looks for the bare key first and then for the key with the toast control scheme added: "Throw"
// under scheme 1 tries "Throw", then "Throw 1". Without settings the scheme counts as 0. The kind
// is used as an index into the texts, so their order in the asset must follow the enum.
std::string ButtonPromptData::GetPromptByAction(const std::string& key, ButtonPromptType kind) {
    TryInit();
    auto textAt = [kind](const std::vector<std::string>& texts) {
        // An entry shorter than the kinds reads as empty rather than past its list.
        const size_t index = size_t(kind);
        return index < texts.size() ? texts[index] : std::string();
    };
    if (auto it = Instance->mainDict_.find(key); it != Instance->mainDict_.end())
        return textAt(*it->second);
    GameSettings* settings = GameSettings::instance();
    const int scheme = settings ? settings->ToastControlScheme : 0;
    if (auto it = Instance->mainDict_.find(fmt::format("{} {}", key, scheme));
        it != Instance->mainDict_.end())
        return textAt(*it->second);
    return {};
}

const std::vector<std::string>* ButtonPromptData::GetInputActions(const std::string& action) {
    TryInit();
    auto it = Instance->actionToInputDict_.find(action);
    return it == Instance->actionToInputDict_.end() ? nullptr : it->second;
}

const std::vector<std::string>* ButtonPromptData::GetFallBackActions(const std::string& action) {
    TryInit();
    auto it = Instance->actionFallbackDict_.find(action);
    return it == Instance->actionFallbackDict_.end() ? nullptr : it->second;
}

// "generic" does parse as a layout but is refused here, so it can neither stand in a glyph pair
// nor select one.
bool ButtonPromptData::IsPadLayoutName(std::string_view text) {
    auto layout = engine::input::ParsePadLayout(text);
    return layout && *layout != engine::input::PadLayout::Generic;
}

// Goes from the most specific glyph to the least. With no hardware id, the "KB " entry of the key
// is tried first, so "Space" looks up "KB Space". In the plain entry the hardware id comes first,
// then the pad layout, then "general". When nothing matches, the bare key name is returned without
// a sprite tag, so the prompt still shows something readable.
std::string ButtonPromptData::GetKeyGlyph(const std::string& keyName, const std::string& hardwareId,
                                          const std::string& layout) {
    TryInit();
    const auto& dict = Instance->keycodeDataDict_;
    auto spriteOf = [](const std::vector<ButtonPromptDataEntrySingle>& pairs,
                       const std::string& hardware) -> const std::string* {
        for (const auto& pair : pairs)
            if (pair.key == hardware)
                return &pair.value;
        return nullptr;
    };
    if (hardwareId.empty()) {
        if (auto it = dict.find(fmt::format("KB {}", keyName)); it != dict.end())
            if (const std::string* sprite = spriteOf(it->second, GENERAL))
                return SpriteTag(*sprite);
    }
    auto it = dict.find(keyName);
    if (it == dict.end())
        return keyName;
    if (!hardwareId.empty())
        if (const std::string* sprite = spriteOf(it->second, hardwareId))
            return SpriteTag(*sprite);
    if (IsPadLayoutName(layout))
        if (const std::string* sprite = spriteOf(it->second, layout))
            return SpriteTag(*sprite);
    if (const std::string* sprite = spriteOf(it->second, GENERAL))
        return SpriteTag(*sprite);
    return keyName;
}

// Matches the whole run of glyphs exactly; a longer text that only contains a listed run comes
// back unchanged.
std::string ButtonPromptData::GetSpriteStringMerge(const std::string& glyphs) {
    TryInit();
    auto it = Instance->spriteStringMergeDict_.find(glyphs);
    return it == Instance->spriteStringMergeDict_.end() ? glyphs : it->second;
}

// An unlisted key answers itself as the only row, so the result has at least one entry unless the
// asset lists the key with no values.
std::vector<std::string> ButtonPromptData::GetKeyBinding(const std::string& key) {
    TryInit();
    auto it = Instance->keyBindingDict_.find(key);
    return it == Instance->keyBindingDict_.end() ? std::vector<std::string>{key} : *it->second;
}

// The sheet is held apart from the shared instance, so a static reset or ForceInit does not load
// it again.
std::shared_ptr<engine::SpriteSheet> ButtonPromptData::GlyphSheet() {
    static std::shared_ptr<engine::SpriteSheet> sheet = [] {
        auto loaded = engine::SpriteSheet::Load(engine::Resources::ContentPath("sprites/Button Glyphs.json"));
        // A cap drawn in either weight shows its symbols only when both fonts hold them; without
        // the fonts every cap reads as boxes anyway, and the words at least measure right.
        loaded->UseWordLabelsUnless([](char32_t c) {
            // A glyph may come from the font or from its direct fallback; fallbacks further down
            // are not searched. A font that is not loaded counts as not holding it.
            auto holds = [c](const engine::Font* font) {
                return font && (font->HasGlyph(c) || (font->fallback() && font->fallback()->HasGlyph(c)));
            };
            return holds(engine::FontLibrary::Regular()) && holds(engine::FontLibrary::Bold());
        });
        return loaded;
    }();
    return sheet;
}
