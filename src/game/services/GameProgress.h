#pragma once
// The current save slot's progress for the whole run: the slot's open progress file, its record, the
// current world's map setting and map record; plays levels and moves between levels and worlds, sets
// unlocks and features, computes the completion and writes the slot file when asked.

#include "Drumel.Common/GameEnums.h"
#include "DrumelRunTime/AutoSingleton.h"
#include "engine/core/OrderedMap.h"
#include "engine/save/SaveFile.h"
#include "game/services/GameProgressData.h"
#include "game/services/LevelMapData.h"
#include "game/services/LevelMapSetting.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class GameProgress : public AutoSingleton<GameProgress> {
public:
    static constexpr std::string_view FullName = "GameProgress";
    static constexpr float LEVEL_FINISH_PERCENT = 0.9f;
    static constexpr const char* ALL_LEVELS_UNLOCKED_ACHIEVEMENT = "MAIN_ACHIEVEMENT_13";
    static constexpr const char* MAP_SCENE_FORMAT = "Level Map {0}";
    static constexpr const char* DATA_PATH_FORMAT = "Save V2/GameProgress{0}.es3";
    static constexpr std::array<const char*, 5> WORLD_KEYS{"W01", "W02", "W03", "W04", "W05"};

    // The level and world that `PlayNextLevel` left last.
    static std::string lastLevelName;
    static std::string lastMapKey;
    // A save is pending: the next scene change writes the slot file.
    static bool ShouldSave;

    // World key → resource path of its map setting; none when no setting could be loaded.
    std::optional<engine::OrderedMap<std::string, std::string>> mapSettingPathDict;
    std::shared_ptr<LevelMapSetting> loadedMapSetting;
    std::optional<GameProgressData> progressData;
    std::optional<LevelMapData> loadedMapData;
    std::shared_ptr<engine::save::SaveFile> cache;
    // The slot whose file could not be read by the last load, so that the save-slot panel can offer
    // its backup; none once a load succeeds. The file itself is left as it was.
    std::optional<int> damagedSlot;

    static std::string GetDataPath(int slot);
    // The slot's file object, opened encrypted; every reader of a slot file opens it this way. Throws
    // SaveReadError (naming the path) when the file cannot be read; nothing is written over it.
    static std::shared_ptr<engine::save::SaveFile> GetSaveFile(int slot);

    static std::shared_ptr<engine::save::SaveFile> Cache();
    static GameProgressData* ProgressData();
    static LevelMapData* LoadedMapData();
    static std::optional<std::string> CurrentLevel();
    // Whether the current slot's file could not be read when it was last loaded.
    static bool IsCurrentSlotDamaged();

    // Opens the slot's file (default: the settings' slot), drops the map record and loads the record.
    // Throws as `GetSaveFile`; the singleton then has no record and no file, and marks the slot
    // damaged.
    void LoadSave();
    void LoadSave(int slot);

    static void SetCurrentWorld(const std::string& worldKey);
    static void PlayLevel(const std::string& levelName);
    static void SetCurrentLevel(const std::string& levelName);
    static void FinishCurrentLevel();
    static void SetCurrentLevelHiddenReveal();
    static bool IsCurrentLevelFinished();
    static bool IsLevelFinished(const std::string& worldKey, const std::string& levelName);
    static void PlayNextLevel(bool playBranch, bool shouldSkip);
    void FinishAndPlayNextLevel();
    static void PlayLastLevel();
    static void LoadWorldOneLevelOne();
    static void LoadWorldMap(const std::string& worldKey);
    static void LoadCurrentWorldMap();
    static void ContinueGame();

    static bool IsUnlock(const std::string& key);
    static void SetUnlock(const std::string& key, bool value = true);
    static bool HasFeature(const std::string& key);
    static void SetFeatureOn(const std::string& key);
    static void SetPassIntro();
    // A stored number that names no reason is answered as read.
    static EnterWorldBaseReason GetEnterWorldBaseReason();
    static void SetEnterWorldBaseReason(EnterWorldBaseReason reason);
    static void AddTotalGameTime(float seconds);

    // The full write: map record and record stored (the percentage refreshed first), file written.
    static void Save();
    // Stores the record and writes the file; the map record and `ShouldSave` are left alone.
    static void SaveProgress();
    static void CheckSave();
    static void SaveCurrentAndLoadNewSlot(int newSlot);
    static void Clear();
    // Forgets the current slot's record, map record and file object without touching the disk (its
    // file was deleted): nothing writes that path again until a slot is loaded.
    void DropCurrentSlot();
    // The save library's backup copy of the open slot file.
    void BackUpSave();
    static bool HaveSaveFiles();

    // Whether every progress-counting skin is unlocked; false when no skin counts.
    static bool IsAllSkinsUnlocked();
    static float GetProgressPercent();
    static void UpdateProgressPercentage();

    // Developer commands.
    void CheatUnlockAllLevels();
    void CheatUnlockMap(const std::string& worldKey);

    // The completion from its counts, in single precision; a term whose denominator is 0 counts 0.
    static float ComputePercent(int nodes, int finished, int unlocked, int skins, int skinsUnlocked);

    // Loads the current slot. A file that cannot be read is reported in one error; play then goes on
    // with a fresh record that is never written over the file, until the player restores, replaces or
    // deletes the slot.
    void ComponentInit() override;

private:
    // Loads every map setting of the resource folder into the index.
    void BuildMapIndex();
    // Steps 2 and 3 of a world change: the setting, then the world's record.
    void LoadWorld(const std::string& worldKey);
    void StoreMapData();
    // The bookkeeping of playing a node: current, unlocked, played, stored.
    void MarkCurrentAndPlayed(const LevelMapNodeSetting& node);
    void StoreRecord();
    bool HasLevelState() const { return loadedMapData && loadedMapSetting; }
    // Marks the world branch-finished once every branch node is unlocked, and reports the
    // all-branches achievement once every world is.
    void CheckBranchFinished();
};
