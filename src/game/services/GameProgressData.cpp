/*
 * Moves a slot's progress between the save file, the record in memory and the running counters in
 * GameStats. LoadFromCache decodes the stored record or makes a new one, then ReadSettings merges
 * in the settings' defaults and builds the maps that the queries answer from. A record that was
 * only decoded has filled lists but empty maps, so it answers false to every query. Changes go to
 * both list and map, because the maps are not stored. Save takes the counters back from GameStats
 * before it hands the record to the file.
 */
#include "game/services/GameProgressData.h"

#include "Vesk.LD.Runtime/model/GameStats.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressSettings.h"
#include "game/services/GameProgressVersion.h"

#include <stdexcept>

using engine::save::Json;

namespace {

// Duplicate keys are joined with a logical or, whatever their order: {A, false} and {A, true} give
// A = true either way round. The list keeps its duplicates.
void ReadStored(const std::vector<UnlockableEntry>& stored, engine::OrderedMap<std::string, bool>& dict) {
    for (const UnlockableEntry& entry : stored) {
        auto it = dict.find(entry.key);
        if (it == dict.end())
            dict.insert_or_assign(entry.key, entry.unlocked);
        else if (entry.unlocked)
            it->second = true;
    }
}

// Writes to all list entries with the key, not just the first: ReadStored joins duplicates with
// or, so a leftover true would undo a change to false at the next load.
void SetEntry(std::vector<UnlockableEntry>& list, engine::OrderedMap<std::string, bool>& dict,
              const std::string& key, bool value) {
    dict.insert_or_assign(key, value);
    bool found = false;
    for (UnlockableEntry& entry : list)
        if (entry.key == key) {
            entry.unlocked = value;
            found = true;
        }
    if (!found)
        list.push_back({key, value});
}

// A key the map does not hold counts as locked, the same as a stored false.
bool Lookup(const engine::OrderedMap<std::string, bool>& dict, const std::string& key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second;
}

Json EntriesToJson(const std::vector<UnlockableEntry>& entries) {
    Json out = Json::array();
    for (const UnlockableEntry& entry : entries)
        out.push_back(Json{{"key", entry.key}, {"unlocked", entry.unlocked}});
    return out;
}

// Null reads as an empty list. Any other value that is not an array makes get_ref throw, so a
// malformed record fails as a whole instead of losing its flags silently.
std::vector<UnlockableEntry> EntriesFromJson(const Json& json) {
    if (json.is_null())
        return {};
    std::vector<UnlockableEntry> entries;
    for (const Json& item : json.get_ref<const Json::array_t&>()) {
        if (!item.is_object())
            throw std::runtime_error("an unlock entry is not an object");
        UnlockableEntry entry;
        // A missing or null key becomes the empty string. The flag below is stricter: missing
        // means false, but null throws.
        if (auto it = item.find("key"); it != item.end() && !it->is_null())
            entry.key = it->get<std::string>();
        if (auto it = item.find("unlocked"); it != item.end())
            entry.unlocked = it->get<bool>();
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace

GameProgressData GameProgressData::New() {
    GameProgressData record;
    record.gameVersion = GameProgressVersion::Running();
    return record;
}

bool GameProgressData::IsUnlock(const std::string& key) const {
    return Lookup(unlockablesDict, key);
}

void GameProgressData::SetUnlock(const std::string& key, bool value) {
    SetEntry(unlockables, unlockablesDict, key, value);
}

bool GameProgressData::HasFeature(const std::string& key) const {
    return Lookup(featuresDict, key);
}

void GameProgressData::SetFeatureOn(const std::string& key) {
    SetEntry(features, featuresDict, key, true);
}

void GameProgressData::ReadSettings() {
    unlockablesDict.clear();
    featuresDict.clear();
    // Without the settings asset both maps stay empty while the lists keep what was stored, so a
    // save made in that state still carries the old flags.
    auto settings = GameProgressSettings::Get();
    if (!settings)
        return;
    ReadStored(unlockables, unlockablesDict);
    for (const GameProgressSettingsEntry& entry : settings->unlockables) {
        auto it = unlockablesDict.find(entry.key);
        if (it != unlockablesDict.end()) {
            // Only the map is raised; the list entry keeps its stored false. The default is
            // therefore applied anew at each load and does not reach the file through this merge.
            if (entry.defaultUnlock())
                it->second = true;
        } else {
            // The new key goes into the list as well, so that the next save stores it. Once stored
            // as unlocked it stays so, even if its default is later turned off.
            unlockables.push_back({entry.key, entry.defaultUnlock()});
            unlockablesDict.insert_or_assign(entry.key, entry.defaultUnlock());
        }
    }
    ReadStored(features, featuresDict);
    for (const GameProgressSettingsEntry& entry : settings->features) {
        // The stored value wins here, even false over a default of true: a stored {F, false} stays
        // false, while the same pair among the unlockables would read true.
        if (featuresDict.contains(entry.key))
            continue;
        features.push_back({entry.key, entry.defaultUnlock()});
        featuresDict.insert_or_assign(entry.key, entry.defaultUnlock());
    }
}

void GameProgressData::Save(engine::save::SaveFile& file) {
    // Play counts in GameStats, so the record's own counters date from its loading and must be
    // refreshed first. Call Save only on the record whose counters GameStats holds, since the
    // record's own are overwritten.
    zuriJumpTimes = GameStats::ZuriJumpTimes;
    zuriDisassembleTimes = GameStats::DisassembleTimes;
    useHintTimes = GameStats::UseHintTimes;
    skipLevelTimes = GameStats::UseSkipTimes;
    gameVersion = GameProgressVersion::Running();
    file.Save(KEY, *this);
}

std::optional<GameProgressData> GameProgressData::GetDataFromCache(const engine::save::SaveFile& file) {
    return file.Load<std::optional<GameProgressData>>(KEY, std::nullopt);
}

float GameProgressData::GetProgressPercentageFromCache(const engine::save::SaveFile& file) {
    auto record = GetDataFromCache(file);
    // The -1 tells a slot without a record from one that stands at 0 percent.
    return record ? record->progressPercentage : -1.0f;
}

GameProgressData GameProgressData::LoadFromCache(const engine::save::SaveFile& file) {
    std::optional<GameProgressData> stored = GetDataFromCache(file);
    GameProgressData record = stored ? std::move(*stored) : New();
    record.ReadSettings();
    // A stored world can be empty or null, and FromJson reads both as an empty string; the first
    // world stands in for it.
    if (record.currentWorld.empty())
        record.currentWorld = "W01";
    // Compares the address of the file object, not its content: a second SaveFile opened for the
    // same slot does not count as the current one.
    if (GameProgress::HasInstance() && GameProgress::Cache().get() == &file) {
        GameStats::ZuriJumpTimes = record.zuriJumpTimes;
        GameStats::DisassembleTimes = record.zuriDisassembleTimes;
        GameStats::UseHintTimes = record.useHintTimes;
        GameStats::UseSkipTimes = record.skipLevelTimes;
    }
    return record;
}

// The two maps are left out, as ReadSettings rebuilds them from the lists.
Json engine::save::SaveRecord<GameProgressData>::ToJson(const GameProgressData& record) {
    return Json{{"currentWorld", record.currentWorld},
                {"totalPlayTime", FloatToJson(record.totalPlayTime)},
                {"progressPercentage", FloatToJson(record.progressPercentage)},
                {"enterWorldBaseReason", record.enterWorldBaseReason},
                {"zuriJumpTimes", record.zuriJumpTimes},
                {"zuriDisassembleTimes", record.zuriDisassembleTimes},
                {"useHintTimes", record.useHintTimes},
                {"skipLevelTimes", record.skipLevelTimes},
                {"unlockables", EntriesToJson(record.unlockables)},
                {"features", EntriesToJson(record.features)},
                {"gameVersion", GameProgressVersion::ToJson(record.gameVersion)}};
}

GameProgressData engine::save::SaveRecord<GameProgressData>::FromJson(const Json& json) {
    if (!json.is_object())
        throw std::runtime_error("the progress record is not an object");
    // Members missing from an older file keep a fresh record's values, except the version: an
    // unstamped record is older than any build.
    GameProgressData record;
    // Names that match no branch are skipped, and ToJson will not write them back. A value of the
    // wrong kind throws rather than being replaced by a default.
    for (const auto& [name, value] : json.items()) {
        if (name == "currentWorld")
            record.currentWorld = value.is_null() ? std::string() : value.get<std::string>();
        else if (name == "totalPlayTime")
            record.totalPlayTime = FloatFromJson(value);
        else if (name == "progressPercentage")
            record.progressPercentage = FloatFromJson(value);
        else if (name == "enterWorldBaseReason")
            record.enterWorldBaseReason = SaveCodec<int32_t>::Decode(value);
        else if (name == "zuriJumpTimes")
            record.zuriJumpTimes = SaveCodec<int32_t>::Decode(value);
        else if (name == "zuriDisassembleTimes")
            record.zuriDisassembleTimes = SaveCodec<int32_t>::Decode(value);
        else if (name == "useHintTimes")
            record.useHintTimes = SaveCodec<int32_t>::Decode(value);
        else if (name == "skipLevelTimes")
            record.skipLevelTimes = SaveCodec<int32_t>::Decode(value);
        else if (name == "unlockables")
            record.unlockables = EntriesFromJson(value);
        else if (name == "features")
            record.features = EntriesFromJson(value);
        else if (name == "gameVersion")
            record.gameVersion = GameProgressVersion::FromJson(value);
    }
    return record;
}
