/*
 * Holds one slot's progress in memory and moves it to disk in stages: play calls change the map
 * record or the slot record, StoreMapData and StoreRecord put those into the open file object, and
 * Save or SaveProgress writes that object out. LoadSave opens a slot and drops the map record, so
 * LoadWorld has to run before the level calls have any effect. ShouldSave carries a pending write
 * from the calls that set it to CheckSave. Without a file object nothing is stored and no map
 * record is loaded.
 */
#include "game/services/GameProgress.h"

#include "Drumel.Common/LoadingManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StaticReset.h"
#include "engine/save/FileOperations.h"
#include "engine/save/SaveReadError.h"
#include "game/services/GameProgressAchievementHooks.h"
#include "game/services/GameProgressVersion.h"
#include "game/services/GameSettings.h"
#include "game/services/PlayerSkinManager.h"
#include "game/services/VeskSave.h"

#include <fmt/format.h>

std::string GameProgress::lastLevelName;
std::string GameProgress::lastMapKey;
bool GameProgress::ShouldSave = false;

namespace {
// These values are static and do not end with the singleton, so they need a reset of their own;
// without it a last level or a pending save could carry over. The achievement hooks are cleared
// with them.
const bool kStaticsReset = engine::StaticReset::Register([] {
    GameProgress::lastLevelName.clear();
    GameProgress::lastMapKey.clear();
    GameProgress::ShouldSave = false;
    GameProgressAchievementHooks::Clear();
});

// "W02" gives "W02 Branch Finished". The text is a feature key in the slot record, so changing it
// would make existing saves lose their marks.
std::string BranchFinishedKey(const std::string& worldKey) {
    return fmt::format("{} Branch Finished", worldKey);
}
} // namespace

std::string GameProgress::GetDataPath(int slot) {
    return fmt::format("Save V2/GameProgress{}.es3", slot);
}

std::shared_ptr<engine::save::SaveFile> GameProgress::GetSaveFile(int slot) {
    (void)kStaticsReset;
    return VeskSave::GetCache(GetDataPath(slot), true);
}

std::shared_ptr<engine::save::SaveFile> GameProgress::Cache() {
    return instance()->cache;
}

// The pointer leads into the singleton's optional and is null without a record. LoadSave, Clear
// and DropCurrentSlot invalidate it, so it should be fetched again after them and not kept.
GameProgressData* GameProgress::ProgressData() {
    auto& record = instance()->progressData;
    return record ? &*record : nullptr;
}

LevelMapData* GameProgress::LoadedMapData() {
    auto& record = instance()->loadedMapData;
    return record ? &*record : nullptr;
}

// Empty both when no map record is loaded and when the loaded one names no level.
std::optional<std::string> GameProgress::CurrentLevel() {
    LevelMapData* record = LoadedMapData();
    return record ? record->currentLevel : std::nullopt;
}

// The damage mark belongs to a slot number: a failed read of slot 2 no longer counts once the
// settings point to slot 3.
bool GameProgress::IsCurrentSlotDamaged() {
    const GameProgress& self = *instance();
    return self.damagedSlot && *self.damagedSlot == GameSettings::instance()->SaveSlotIndex;
}

void GameProgress::ComponentInit() {
    // The index first: a slot file that cannot be read then leaves a singleton whose next LoadSave
    // (after a restore) is all that is missing.
    BuildMapIndex();
    try {
        LoadSave();
    } catch (const engine::save::SaveReadError& error) {
        const std::string reason =
            error.detail().empty()
                ? std::string(engine::save::ToString(error.reason()))
                : fmt::format("{} ({})", engine::save::ToString(error.reason()), error.detail());
        engine::Log::Error("The progress file \"{}\" cannot be read: {}; it is kept as it is, and play goes "
                           "on with a fresh record that is not saved",
                           error.path(), reason);
        // Without a file object nothing the record stores reaches the disk.
        progressData = GameProgressData::New();
        progressData->ReadSettings();
        // Gives LoadCurrentWorldMap a world to open, here the scene "Level Map W01".
        progressData->currentWorld = "W01";
    }
}

void GameProgress::BuildMapIndex() {
    engine::OrderedMap<std::string, std::string> index;
    for (const std::string& path : engine::Resources::Paths<LevelMapSetting>(LevelMapSetting::kFolder)) {
        auto setting = engine::Resources::Load<LevelMapSetting>(path);
        if (!setting)
            continue;
        // LoadWorld and PlayNextLevel take the first node without testing for one, so a setting
        // without nodes must not enter the index.
        if (!setting->HasNodes()) {
            engine::Log::Error("Map setting \"{}\" has no nodes and is left out", path);
            continue;
        }
        if (auto it = index.find(setting->worldKey); it != index.end()) {
            engine::Log::Warning("Map settings \"{}\" and \"{}\" are both world \"{}\"; the first is kept",
                                 it->second, path, setting->worldKey);
            continue;
        }
        // Only the path is kept; LoadWorld loads the setting again when its world is entered.
        index.insert_or_assign(setting->worldKey, path);
    }
    // An empty index is stored as none, so a test of the optional alone also covers the case of no
    // usable setting.
    if (index.empty())
        mapSettingPathDict.reset();
    else
        mapSettingPathDict = std::move(index);
}

void GameProgress::LoadSave() {
    LoadSave(GameSettings::instance()->SaveSlotIndex);
}

void GameProgress::LoadSave(int slot) {
    // Everything of the old slot goes before the new one is opened, so a failure cannot leave one
    // slot's record beside another's file. The map setting stays, but without a map record
    // HasLevelState is false.
    cache.reset();
    progressData.reset();
    loadedMapData.reset();
    try {
        cache = GetSaveFile(slot);
        if (!cache)
            return;
        progressData = GameProgressData::LoadFromCache(*cache);
    } catch (const engine::save::SaveReadError&) {
        // The file may have opened and only its record failed to read. Dropping the object keeps
        // later stores and saves from writing over the damaged file.
        cache.reset();
        damagedSlot = slot;
        throw;
    } catch (...) {
        // Any other failure also drops the file object, but does not mark the slot as damaged.
        cache.reset();
        throw;
    }
    // Cleared only here, after both the file and its record have been read.
    damagedSlot.reset();
}

// Reaches the file object only; the disk is written by Save or SaveProgress. Without a map record
// or a file it does nothing.
void GameProgress::StoreMapData() {
    if (loadedMapData && cache)
        loadedMapData->Save(*cache);
}

void GameProgress::StoreRecord() {
    if (progressData && cache)
        progressData->Save(*cache);
}

// Changes the slot record in memory only, so callers that want the new world kept follow with
// StoreRecord. The record names the new world even when LoadWorld cannot load it.
void GameProgress::SetCurrentWorld(const std::string& worldKey) {
    GameProgress& self = *instance();
    if (self.progressData)
        self.progressData->currentWorld = worldKey;
    self.LoadWorld(worldKey);
}

// A key missing from the index leaves the previous setting and its map record in place. That is
// why PlayNextLevel and CheatUnlockMap compare the loaded world key afterwards.
void GameProgress::LoadWorld(const std::string& worldKey) {
    if (mapSettingPathDict)
        if (auto it = mapSettingPathDict->find(worldKey); it != mapSettingPathDict->end())
            loadedMapSetting = engine::Resources::Load<LevelMapSetting>(it->second);
    if (!loadedMapSetting)
        return;
    // The setting left from another world would make a fresh record under the requested key's place.
    if (loadedMapSetting->worldKey != worldKey) {
        engine::Log::Error("No map setting for world \"{}\"; its map record is not loaded", worldKey);
        return;
    }
    if (!cache)
        return;
    std::optional<LevelMapData> stored = LevelMapData::Load(*cache, worldKey);
    loadedMapData = stored ? LevelMapData::UpdateData(loadedMapSetting.get(), std::move(*stored))
                           : LevelMapData::Create(loadedMapSetting.get());
    // A record without a current level, or with one the setting no longer contains, is moved to
    // the first node and stored at once. Later calls can then look the current level up in the
    // setting.
    if (!loadedMapSetting->ContainsLevel(loadedMapData->currentLevel.value_or(""))) {
        loadedMapData->SetToLevel(loadedMapSetting->nodeSettings->front().name);
        StoreMapData();
    }
}

void GameProgress::PlayLevel(const std::string& levelName) {
    GameProgress& self = *instance();
    if (!self.HasLevelState())
        return;
    const LevelMapNodeSetting* node = self.loadedMapSetting->GetNode(levelName);
    if (!node) {
        engine::Log::Warning("Play level: \"{}\" is not a node of world \"{}\"", levelName,
                             self.loadedMapSetting->worldKey);
        return;
    }
    // Tested before anything is marked, so a node without a scene does not become the current
    // level.
    if (!node->scene || node->scene->empty()) {
        engine::Log::Error("Scene not found");
        return;
    }
    engine::Log::Info("Play level: {}, scene: {}", levelName, *node->scene);
    LoadingManager::LoadScene(*node->scene, node->startLoadSequenceOnly);
    self.MarkCurrentAndPlayed(*node);
}

// Playing a node also unlocks it, so a jump straight to a level leaves it unlocked. ShouldSave is
// left as it was; the change reaches the disk with the next full save.
void GameProgress::MarkCurrentAndPlayed(const LevelMapNodeSetting& node) {
    loadedMapData->currentLevel = node.name;
    loadedMapData->SetLevelUnlocked(node.name);
    loadedMapData->SetLevelPlayed(node.name, &node);
    StoreMapData();
}

// Does the bookkeeping of PlayLevel without loading a scene; an unknown name is ignored.
void GameProgress::SetCurrentLevel(const std::string& levelName) {
    GameProgress& self = *instance();
    if (!self.HasLevelState())
        return;
    if (const LevelMapNodeSetting* node = self.loadedMapSetting->GetNode(levelName))
        self.MarkCurrentAndPlayed(*node);
}

void GameProgress::FinishCurrentLevel() {
    GameProgress& self = *instance();
    if (!self.HasLevelState())
        return;
    const std::string level = self.loadedMapData->currentLevel.value_or("");
    self.loadedMapData->SetLevelFinished(level, self.loadedMapSetting->GetNode(level));
    self.StoreMapData();
    self.CheckBranchFinished();
    // CheckBranchFinished may have set a feature in the slot record without storing it; the
    // pending full save covers that as well as the map record.
    ShouldSave = true;
}

void GameProgress::SetCurrentLevelHiddenReveal() {
    GameProgress& self = *instance();
    if (!self.HasLevelState())
        return;
    const std::string level = self.loadedMapData->currentLevel.value_or("");
    self.loadedMapData->SetLevelHiddenReveal(level, self.loadedMapSetting->GetNode(level));
    self.StoreMapData();
    ShouldSave = true;
}

bool GameProgress::IsCurrentLevelFinished() {
    LevelMapData* record = LoadedMapData();
    if (!record)
        return false;
    const LevelMapNodeData* node = record->GetNodeData(record->currentLevel.value_or(""));
    return node && node->isFinished;
}

// Reads the world's record from the file object, so it answers for worlds that are not loaded, and
// sees a change only after StoreMapData. IsCurrentLevelFinished reads the live record instead. A
// read error goes to the caller.
bool GameProgress::IsLevelFinished(const std::string& worldKey, const std::string& levelName) {
    auto file = Cache();
    if (!file)
        return false;
    std::optional<LevelMapData> record = LevelMapData::Load(*file, worldKey);
    const LevelMapNodeData* node = record ? record->GetNodeData(levelName) : nullptr;
    return node && node->isFinished;
}

void GameProgress::CheckBranchFinished() {
    if (!HasLevelState() || !progressData)
        return;
    if (GameProgressAchievementHooks::QueryUnlocked(ALL_LEVELS_UNLOCKED_ACHIEVEMENT))
        return;
    const std::string& world = loadedMapSetting->worldKey;
    // Branch nodes need only be unlocked, not finished, and main nodes do not count, so a world
    // without branch nodes passes at once. Once the feature is set, the nodes are not looked at
    // again.
    if (!progressData->HasFeature(BranchFinishedKey(world))) {
        for (const LevelMapNodeSetting& node : *loadedMapSetting->nodeSettings) {
            if (node.isMain)
                continue;
            const LevelMapNodeData* data = loadedMapData->GetNodeData(node.name);
            if (!data || !data->isUnlock)
                return;
        }
        progressData->SetFeatureOn(BranchFinishedKey(world));
    }
    // The current world has its mark by now and is skipped. The others are judged by their stored
    // feature alone, so their map records need not be loaded; one missing mark ends the check.
    if (mapSettingPathDict)
        for (const auto& [key, path] : *mapSettingPathDict)
            if (key != world && !progressData->HasFeature(BranchFinishedKey(key)))
                return;
    if (GameProgressAchievementHooks::Unlock)
        GameProgressAchievementHooks::Unlock(ALL_LEVELS_UNLOCKED_ACHIEVEMENT);
    if (GameProgressAchievementHooks::CheckNoDamageAchievement)
        GameProgressAchievementHooks::CheckNoDamageAchievement();
}

void GameProgress::PlayNextLevel(bool playBranch, bool shouldSkip) {
    GameProgress& self = *instance();
    if (!self.HasLevelState())
        return;
    const std::string level = self.loadedMapData->currentLevel.value_or("");
    const LevelMapNodeSetting* found = self.loadedMapSetting->GetNode(level);
    if (!found) {
        engine::Log::Warning("Play next level: the current level \"{}\" is not a node of world \"{}\"", level,
                             self.loadedMapSetting->worldKey);
        return;
    }
    // A world change replaces the setting the node lives in.
    const LevelMapNodeSetting node = *found;
    // Keeps the old setting alive, because SetCurrentWorld replaces the member and the branch
    // search below reads node names from this one.
    const std::shared_ptr<LevelMapSetting> setting = self.loadedMapSetting;
    // Taking a branch or skipping leaves the level's finished state as it was; only a plain
    // advance marks it.
    if (!playBranch && !shouldSkip)
        self.loadedMapData->SetLevelFinished(level, &node);
    self.CheckBranchFinished();
    // Noted before any move, while the level being left is still the current one; PlayLastLevel
    // returns to it.
    lastLevelName = level;
    lastMapKey = setting->worldKey;

    if (node.isFinalNode()) {
        // Must come before the world change, which replaces the map record and would lose the
        // finished mark just made.
        self.StoreMapData();
        if (setting->worldKeyNext.empty()) {
            LoadWorldMap(setting->worldKey);
            return;
        }
        const std::string next = setting->worldKeyNext;
        SetCurrentWorld(next);
        self.StoreRecord();
        if (GameSettings::instance()->LevelMapVisible) {
            LoadWorldMap(next);
            return;
        }
        // The world change can fail and leave the old world loaded; going on would then restart
        // that world's first level.
        if (!self.HasLevelState() || self.loadedMapSetting->worldKey != next)
            return;
        // Entering the next world this way starts at its first node, even if its stored record
        // remembers a later level.
        const std::string first = self.loadedMapSetting->nodeSettings->front().name;
        self.loadedMapData->SetToLevel(first);
        self.StoreMapData();
        PlayLevel(first);
        return;
    }
    // A lone unlock offers no choice, so the call falls through to the main path. With several,
    // the first non-main node in list order is played: a main "A" followed by a branch "B" plays
    // "B". If none qualifies, nothing is loaded.
    if (playBranch && node.unlockNodeNames.size() > 1) {
        for (const std::string& name : node.unlockNodeNames) {
            const LevelMapNodeSetting* candidate = setting->GetNode(name);
            if (candidate && !candidate->isMain) {
                PlayLevel(name);
                return;
            }
        }
        return;
    }
    PlayLevel(*node.nextLevelName);
}

// The separate finish call is what sets ShouldSave; PlayNextLevel alone would mark the level
// without asking for a write.
void GameProgress::FinishAndPlayNextLevel() {
    FinishCurrentLevel();
    PlayNextLevel(false, false);
}

// The world has to be switched first, because PlayLevel looks names up only in the loaded setting.
// After a move from W01 to W02, this goes back to the W01 level that was left.
void GameProgress::PlayLastLevel() {
    if (lastMapKey.empty() || lastLevelName.empty())
        return;
    const std::string world = lastMapKey;
    const std::string level = lastLevelName;
    SetCurrentWorld(world);
    instance()->StoreRecord();
    PlayLevel(level);
}

void GameProgress::LoadWorldOneLevelOne() {
    SetCurrentWorld("W01");
    PlayLevel("L01");
}

void GameProgress::LoadWorldMap(const std::string& worldKey) {
    LoadingManager::LoadScene(fmt::format("Level Map {}", worldKey), false);
}

void GameProgress::LoadCurrentWorldMap() {
    if (GameProgressData* record = ProgressData())
        LoadWorldMap(record->currentWorld);
}

void GameProgress::ContinueGame() {
    GameProgress& self = *instance();
    if (!self.progressData)
        return;
    // A save from a lower game version reopens at the first world's map. Only the current world is
    // changed here; level records and unlocks are not touched.
    if (GameProgressVersion::IsLower(self.progressData->gameVersion, GameProgressVersion::Running())) {
        self.progressData->currentWorld = "W01";
        self.StoreRecord();
    }
    LoadCurrentWorldMap();
}

bool GameProgress::IsUnlock(const std::string& key) {
    GameProgressData* record = ProgressData();
    return record && record->IsUnlock(key);
}

// Changes the record in memory and neither stores it nor sets ShouldSave, so the caller must see
// to a save. The same holds for SetFeatureOn, SetEnterWorldBaseReason and AddTotalGameTime.
void GameProgress::SetUnlock(const std::string& key, bool value) {
    if (GameProgressData* record = ProgressData())
        record->SetUnlock(key, value);
}

bool GameProgress::HasFeature(const std::string& key) {
    GameProgressData* record = ProgressData();
    return record && record->HasFeature(key);
}

void GameProgress::SetFeatureOn(const std::string& key) {
    if (GameProgressData* record = ProgressData())
        record->SetFeatureOn(key);
}

void GameProgress::SetPassIntro() {
    GameProgress& self = *instance();
    if (!self.progressData)
        return;
    self.progressData->SetPassIntro();
    self.StoreRecord();
    ShouldSave = true;
}

EnterWorldBaseReason GameProgress::GetEnterWorldBaseReason() {
    GameProgressData* record = ProgressData();
    return static_cast<EnterWorldBaseReason>(record ? record->enterWorldBaseReason : 0);
}

void GameProgress::SetEnterWorldBaseReason(EnterWorldBaseReason reason) {
    if (GameProgressData* record = ProgressData())
        record->enterWorldBaseReason = static_cast<int32_t>(reason);
}

void GameProgress::AddTotalGameTime(float seconds) {
    if (GameProgressData* record = ProgressData())
        record->totalPlayTime += seconds;
}

void GameProgress::Save() {
    GameProgress& self = *instance();
    self.StoreMapData();
    // After the map record is stored: the percentage counts the stored records.
    UpdateProgressPercentage();
    // Needed even after the refresh, which returns without storing when the percentage has not
    // changed.
    self.StoreRecord();
    if (self.cache)
        VeskSave::SaveCache(*self.cache);
    // Cleared last, because the percentage refresh above may have set it again.
    ShouldSave = false;
}

void GameProgress::SaveProgress() {
    GameProgress& self = *instance();
    self.StoreRecord();
    if (self.cache)
        VeskSave::SaveCache(*self.cache);
}

void GameProgress::CheckSave() {
    if (ShouldSave)
        Save();
}

void GameProgress::SaveCurrentAndLoadNewSlot(int newSlot) {
    GameProgress& self = *instance();
    // The old slot is saved only if its file is already on disk, so leaving a slot that was never
    // written does not create one.
    if (self.cache && engine::save::FileExists(self.cache->settings()))
        Save();
    GameSettings& settings = *GameSettings::instance();
    // The index moves before the load. If the new file cannot be read, the exception skips the
    // final Save, and IsCurrentSlotDamaged already refers to the new slot.
    settings.SaveSlotIndex = newSlot;
    settings.SaveSaveSlotIndex();
    self.LoadSave(newSlot);
    Save();
}

void GameProgress::Clear() {
    GameProgress& self = *instance();
    // The path comes from the file object, so it has to be taken before the resets. The object is
    // let go before the deletion, and the final load then builds the state for the settings' slot
    // anew.
    const std::string path =
        self.cache ? self.cache->settings().path : GetDataPath(GameSettings::instance()->SaveSlotIndex);
    self.progressData.reset();
    self.loadedMapData.reset();
    self.cache.reset();
    VeskSave::DeleteFile(path);
    ShouldSave = false;
    self.LoadSave();
}

void GameProgress::DropCurrentSlot() {
    progressData.reset();
    loadedMapData.reset();
    cache.reset();
    ShouldSave = false;
}

void GameProgress::BackUpSave() {
    if (cache)
        engine::save::CreateBackup(cache->settings());
}

bool GameProgress::HaveSaveFiles() {
    // Looks only for the files of slots 1 to 3 and does not open them, so a damaged file counts
    // too.
    for (int slot = 1; slot <= 3; ++slot)
        if (engine::save::FileExists(GetDataPath(slot)))
            return true;
    return false;
}

bool GameProgress::IsAllSkinsUnlocked() {
    const std::vector<std::string> keys = PlayerSkinManager::ProgressSkinKeys();
    if (keys.empty())
        return false;
    for (const std::string& key : keys)
        if (!IsUnlock(key))
            return false;
    return true;
}

// The result is a fraction, not a number out of 100. Each node counts twice, once unlocked and
// once finished. With 10 nodes, 4 finished, 6 unlocked and 2 of 5 skins: 10 / 20 * 0.9 = 0.45,
// plus 2 / 5 * 0.1 = 0.04, gives 0.49.
float GameProgress::ComputePercent(int nodes, int finished, int unlocked, int skins, int skinsUnlocked) {
    float levels = 0.0f;
    if (nodes > 0)
        levels =
            static_cast<float>(finished + unlocked) / static_cast<float>(2 * nodes) * LEVEL_FINISH_PERCENT;
    float skinPart = 0.0f;
    if (skins > 0)
        skinPart =
            static_cast<float>(skinsUnlocked) / static_cast<float>(skins) * (1.0f - LEVEL_FINISH_PERCENT);
    return levels + skinPart;
}

// Nodes are counted from the records in the file object, while skins are read from the live slot
// record. A world without a stored record adds nothing to the node total, so the share can fall
// when a new world is first stored.
float GameProgress::GetProgressPercent() {
    auto file = Cache();
    int nodes = 0, finished = 0, unlocked = 0;
    if (file)
        for (const char* world : WORLD_KEYS) {
            std::optional<LevelMapData> record;
            try {
                record = LevelMapData::Load(*file, world);
            } catch (const engine::save::SaveReadError& error) {
                // One unreadable world must not stop every later write of the slot.
                engine::Log::Error("The completion leaves world {} out: {}", world, error.what());
            }
            if (record)
                for (const auto& [name, node] : record->nodeDataDict) {
                    ++nodes;
                    finished += node.isFinished ? 1 : 0;
                    unlocked += node.isUnlock ? 1 : 0;
                }
        }
    const std::vector<std::string> keys = PlayerSkinManager::ProgressSkinKeys();
    int skinsUnlocked = 0;
    for (const std::string& key : keys)
        skinsUnlocked += IsUnlock(key) ? 1 : 0;
    return ComputePercent(nodes, finished, unlocked, static_cast<int>(keys.size()), skinsUnlocked);
}

void GameProgress::UpdateProgressPercentage() {
    GameProgress& self = *instance();
    if (!self.progressData)
        return;
    const float percent = GetProgressPercent();
    // Exact comparison works here because the same counts give the same float; an unchanged result
    // then asks for no write.
    if (percent == self.progressData->progressPercentage)
        return;
    self.progressData->progressPercentage = percent;
    self.StoreRecord();
    ShouldSave = true;
}

void GameProgress::CheatUnlockMap(const std::string& worldKey) {
    const engine::Engine* running = engine::Engine::TryCurrent();
    if (!running || running->shutDown() || !mapSettingPathDict || !progressData)
        return;
    progressData->SetFeatureOn(worldKey);
    LoadWorld(worldKey);
    // LoadWorld may have left another world in place, whose nodes the loop would otherwise unlock.
    if (!HasLevelState() || loadedMapSetting->worldKey != worldKey)
        return;
    for (const LevelMapNodeSetting& node : *loadedMapSetting->nodeSettings) {
        engine::Log::Info("Unlock level: {}", node.name);
        loadedMapData->SetLevelUnlocked(node.name);
    }
    StoreMapData();
    Save();
}

// Each world is stored and saved before the next load replaces the map record. A world without a
// setting still gets its feature, but no nodes are unlocked.
void GameProgress::CheatUnlockAllLevels() {
    SetPassIntro();
    for (const char* world : WORLD_KEYS)
        CheatUnlockMap(world);
}
