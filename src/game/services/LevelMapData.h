#pragma once
// The player's state of one world's map, stored per world in the slot's progress file: per node
// unlocked, played, finished and the hidden part's state, and which level is current.

#include "engine/core/OrderedMap.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveValue.h"
#include "version/BuildVersionNumber.h"

#include <cstdint>
#include <optional>
#include <string>

class LevelMapSetting;
struct LevelMapNodeSetting;

struct LevelMapNodeData {
    bool isUnlock = false;
    bool isPlayed = false;
    bool isFinished = false;
    // 0: no hidden part, 1: one not yet revealed, 2: revealed. Other stored numbers are kept as read.
    int32_t hiddenState = 0;
    std::string name;

    static LevelMapNodeData FromSetting(const LevelMapNodeSetting& setting);

    // Drawn although locked; never stored.
    void ForceShowNode() { forceShow_ = true; }
    bool ForceShow() const { return forceShow_; }

private:
    bool forceShow_ = false;
};

class LevelMapData {
public:
    static constexpr const char* KEY_FORMAT = "Level map data {0}";

    engine::OrderedMap<std::string, LevelMapNodeData> nodeDataDict;
    std::optional<std::string> currentLevel;
    std::string worldKey;
    BuildVersionNumber gameVersion;

    static std::string Key(const std::string& worldKey);

    // A record with one locked node per node setting, in order; none without a setting. Throws
    // std::runtime_error("No node settings") when the setting has no node list.
    static std::optional<LevelMapData> Create(const LevelMapSetting* setting);
    // Adds the nodes new to the setting (locked) and keeps every stored node, also those the setting
    // dropped; none without a setting. Throws as `Create`.
    static std::optional<LevelMapData> UpdateData(const LevelMapSetting* setting, LevelMapData stored);
    // The world's record in the current slot file; none for an empty key or an absent record.
    static std::optional<LevelMapData> Load(const std::string& worldKey);
    static std::optional<LevelMapData> Load(const engine::save::SaveFile& file, const std::string& worldKey);
    // Stamps the running version and stores the record in the current slot file (memory only).
    void Save();
    void Save(engine::save::SaveFile& file);

    LevelMapNodeData* GetNodeData(const std::string& levelName);
    const LevelMapNodeData* GetNodeData(const std::string& levelName) const;
    void SetLevelUnlocked(const std::optional<std::string>& levelName);
    void SetLevelPlayed(const std::string& levelName, const LevelMapNodeSetting* setting);
    // Also unlocks the setting's next level.
    void SetLevelFinished(const std::string& levelName, const LevelMapNodeSetting* setting);
    void SetLevelHiddenReveal(const std::string& levelName, const LevelMapNodeSetting* setting);
    // Makes the node current and unlocks it; a name that is no node changes nothing.
    void SetToLevel(const std::string& levelName);
};

template <>
struct engine::save::SaveRecord<LevelMapData> {
    static constexpr std::string_view tag = "LevelMapData";
    static Json ToJson(const LevelMapData& record);
    static LevelMapData FromJson(const Json& json);
};
