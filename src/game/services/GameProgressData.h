#pragma once
// The stored progress record of one save slot: current world, play time, stored completion, the hub
// reason, four play counters, the unlock and feature flags with their lookup maps, and the version.

#include "engine/core/OrderedMap.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveValue.h"
#include "version/BuildVersionNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct UnlockableEntry {
    std::string key;
    bool unlocked = false;

    bool operator==(const UnlockableEntry&) const = default;
};

class GameProgressData {
public:
    static constexpr const char* KEY = "Game Progress";

    std::string currentWorld = "W01";
    float totalPlayTime = 0;
    float progressPercentage = 0;
    // An `EnterWorldBaseReason`; a stored number that names none is kept as read.
    int32_t enterWorldBaseReason = 1;
    int32_t zuriJumpTimes = 0;
    int32_t zuriDisassembleTimes = 0;
    int32_t useHintTimes = 0;
    int32_t skipLevelTimes = 0;
    std::vector<UnlockableEntry> unlockables;
    std::vector<UnlockableEntry> features;
    BuildVersionNumber gameVersion;

    // Built by `ReadSettings`; every query answers from them, every change goes to map and list.
    engine::OrderedMap<std::string, bool> unlockablesDict;
    engine::OrderedMap<std::string, bool> featuresDict;

    // A new record stamped with the running build's version.
    static GameProgressData New();

    bool IsUnlock(const std::string& key) const;
    void SetUnlock(const std::string& key, bool value = true);
    bool HasFeature(const std::string& key) const;
    void SetFeatureOn(const std::string& key);
    void SetPassIntro() { SetFeatureOn("Pass Intro"); }

    // Rebuilds both maps from the stored lists and the progress settings' defaults: a default unlock
    // turns a stored unlockable on, a stored feature keeps its value, new keys are appended.
    void ReadSettings();

    // Copies the counters back from GameStats, stamps the running version and stores the record in
    // the file (memory only).
    void Save(engine::save::SaveFile& file);

    // The record as stored, without the merge and without touching GameStats; none without one.
    static std::optional<GameProgressData> GetDataFromCache(const engine::save::SaveFile& file);
    // That record's stored percentage; -1 without one.
    static float GetProgressPercentageFromCache(const engine::save::SaveFile& file);
    // The stored record (or a new one) merged with the settings, with a world. The play counters go
    // to GameStats only from the current slot's open file, so that showing another slot leaves them.
    static GameProgressData LoadFromCache(const engine::save::SaveFile& file);
};

template <>
struct engine::save::SaveRecord<GameProgressData> {
    static constexpr std::string_view tag = "GameProgressData";
    static Json ToJson(const GameProgressData& record);
    static GameProgressData FromJson(const Json& json);
};
