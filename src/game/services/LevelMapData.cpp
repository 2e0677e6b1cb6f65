/*
 * Keeps a world's map record in step with its setting and moves it to and from the save file.
 * Create makes a fresh record, UpdateData merges new nodes into a stored one, and the Set methods
 * then change single nodes found by level name. Save stamps the version and stores the record
 * under a key made from worldKey; Load reads it back by the same key. The SaveRecord functions at
 * the end do the JSON conversion, with NodeToJson and NodeFromJson handling the single nodes.
 */
#include "game/services/LevelMapData.h"

#include "game/flow/worldmap/LevelMapNodeSetting.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressVersion.h"
#include "game/services/LevelMapSetting.h"

#include <fmt/format.h>

#include <stdexcept>

using engine::save::Json;

// Only the name and the hidden part come from the setting; the unlocked, played and finished flags
// keep their false defaults.
LevelMapNodeData LevelMapNodeData::FromSetting(const LevelMapNodeSetting& setting) {
    LevelMapNodeData node;
    node.name = setting.name;
    node.hiddenState = setting.hasHidden ? 1 : 0;
    return node;
}

// World "Forest" gives "Level map data Forest". Save and Load both build the key here; changing
// the text would leave records already stored out of reach.
std::string LevelMapData::Key(const std::string& worldKey) {
    return fmt::format("Level map data {}", worldKey);
}

std::optional<LevelMapData> LevelMapData::Create(const LevelMapSetting* setting) {
    if (!setting)
        return std::nullopt;
    // No setting is an ordinary "nothing to make", but a setting without its node list is an
    // error.
    if (!setting->nodeSettings)
        throw std::runtime_error("No node settings");
    LevelMapData record;
    record.worldKey = setting->worldKey;
    // If two settings share a name, the later one's data stands. The current level stays unset
    // until SetToLevel.
    for (const LevelMapNodeSetting& node : *setting->nodeSettings)
        record.nodeDataDict.insert_or_assign(node.name, LevelMapNodeData::FromSetting(node));
    return record;
}

// Takes the stored record by value, so the merge works on its own copy and the caller must use the
// returned one.
std::optional<LevelMapData> LevelMapData::UpdateData(const LevelMapSetting* setting, LevelMapData stored) {
    if (!setting)
        return std::nullopt;
    if (!setting->nodeSettings)
        throw std::runtime_error("No node settings");
    stored.worldKey = setting->worldKey;
    // The check protects progress: without it insert_or_assign would reset a played node to a
    // fresh locked one. It also means a known node keeps its stored hiddenState, even if hasHidden
    // has changed in the setting.
    for (const LevelMapNodeSetting& node : *setting->nodeSettings)
        if (!stored.nodeDataDict.contains(node.name))
            stored.nodeDataDict.insert_or_assign(node.name, LevelMapNodeData::FromSetting(node));
    return stored;
}

std::optional<LevelMapData> LevelMapData::Load(const std::string& worldKey) {
    auto file = GameProgress::Cache();
    if (!file)
        return std::nullopt;
    return Load(*file, worldKey);
}

std::optional<LevelMapData> LevelMapData::Load(const engine::save::SaveFile& file,
                                               const std::string& worldKey) {
    if (worldKey.empty())
        return std::nullopt;
    return file.Load<std::optional<LevelMapData>>(Key(worldKey), std::nullopt);
}

// Without a current slot file nothing is stored and the version stamp is left as it was.
void LevelMapData::Save() {
    if (auto file = GameProgress::Cache())
        Save(*file);
}

void LevelMapData::Save(engine::save::SaveFile& file) {
    // The stamp must come before the store, because the record is written out with the gameVersion
    // it holds at that moment.
    gameVersion = GameProgressVersion::Running();
    file.Save(Key(worldKey), *this);
}

// Returns a pointer into nodeDataDict, or null for an empty or unknown name. It belongs to the
// record, so don't keep it beyond the record's life or across changes to the map.
LevelMapNodeData* LevelMapData::GetNodeData(const std::string& levelName) {
    if (levelName.empty())
        return nullptr;
    auto it = nodeDataDict.find(levelName);
    return it == nodeDataDict.end() ? nullptr : &it->second;
}

const LevelMapNodeData* LevelMapData::GetNodeData(const std::string& levelName) const {
    // The cast only reuses the lookup above and is sound as long as that overload changes nothing
    // in the record.
    return const_cast<LevelMapData*>(this)->GetNodeData(levelName);
}

void LevelMapData::SetLevelUnlocked(const std::optional<std::string>& levelName) {
    // No name means there is no next level to unlock, as SetLevelFinished may pass on; an unknown
    // name is ignored as well.
    if (!levelName)
        return;
    if (LevelMapNodeData* node = GetNodeData(*levelName))
        node->isUnlock = true;
}

void LevelMapData::SetLevelPlayed(const std::string& levelName, const LevelMapNodeSetting* /*setting*/) {
    if (LevelMapNodeData* node = GetNodeData(levelName))
        node->isPlayed = true;
}

void LevelMapData::SetLevelFinished(const std::string& levelName, const LevelMapNodeSetting* setting) {
    LevelMapNodeData* node = GetNodeData(levelName);
    // An unknown level stops here, so its next level is not unlocked either.
    if (!node)
        return;
    node->isFinished = true;
    if (setting)
        SetLevelUnlocked(setting->nextLevelName);
}

void LevelMapData::SetLevelHiddenReveal(const std::string& levelName,
                                        const LevelMapNodeSetting* /*setting*/) {
    // Sets 2 whatever the state was before, including 0.
    if (LevelMapNodeData* node = GetNodeData(levelName))
        node->hiddenState = 2;
}

void LevelMapData::SetToLevel(const std::string& levelName) {
    LevelMapNodeData* node = GetNodeData(levelName);
    if (!node)
        return;
    currentLevel = levelName;
    node->isUnlock = true;
}

namespace {

// The force-show flag is left out on purpose of the format: it lasts only as long as the node in
// memory.
Json NodeToJson(const LevelMapNodeData& node) {
    return Json{{"isUnlock", node.isUnlock},
                {"isPlayed", node.isPlayed},
                {"isFinished", node.isFinished},
                {"hiddenState", node.hiddenState},
                {"name", node.name}};
}

LevelMapNodeData NodeFromJson(const Json& json) {
    if (!json.is_object())
        throw std::runtime_error("a map node is not an object");
    LevelMapNodeData node;
    // Absent fields keep their defaults and unknown names are skipped, so records with fewer or
    // more fields still load.
    for (const auto& [name, value] : json.items()) {
        if (name == "isUnlock")
            node.isUnlock = value.get<bool>();
        else if (name == "isPlayed")
            node.isPlayed = value.get<bool>();
        else if (name == "isFinished")
            node.isFinished = value.get<bool>();
        else if (name == "hiddenState")
            node.hiddenState = engine::save::SaveCodec<int32_t>::Decode(value);
        else if (name == "name")
            node.name = value.is_null() ? std::string() : value.get<std::string>();
    }
    return node;
}

} // namespace

Json engine::save::SaveRecord<LevelMapData>::ToJson(const LevelMapData& record) {
    Json nodes = Json::object();
    for (const auto& [name, node] : record.nodeDataDict)
        nodes[name] = NodeToJson(node);
    // An unset current level is written as null, which FromJson turns back into unset; that keeps
    // it distinct from an empty name.
    return Json{{"nodeDataDict", std::move(nodes)},
                {"currentLevel", record.currentLevel ? Json(*record.currentLevel) : Json()},
                {"worldKey", record.worldKey},
                {"gameVersion", GameProgressVersion::ToJson(record.gameVersion)}};
}

LevelMapData engine::save::SaveRecord<LevelMapData>::FromJson(const Json& json) {
    if (!json.is_object())
        throw std::runtime_error("the world-map record is not an object");
    LevelMapData record;
    for (const auto& [name, value] : json.items()) {
        if (name == "nodeDataDict") {
            // A null map counts as an empty one, while any other non-object is refused with an
            // error.
            if (value.is_null())
                continue;
            if (!value.is_object())
                throw std::runtime_error("the node map is not an object");
            // Nodes are filed under the JSON key, not under the name stored inside them.
            for (const auto& [level, node] : value.items())
                record.nodeDataDict.insert_or_assign(level, NodeFromJson(node));
        } else if (name == "currentLevel") {
            if (value.is_null())
                record.currentLevel.reset();
            else
                record.currentLevel = value.get<std::string>();
        } else if (name == "worldKey") {
            record.worldKey = value.is_null() ? std::string() : value.get<std::string>();
        } else if (name == "gameVersion") {
            record.gameVersion = GameProgressVersion::FromJson(value);
        }
    }
    return record;
}
