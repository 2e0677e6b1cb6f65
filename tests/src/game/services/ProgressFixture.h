/*
 * Settings objects are built in memory and registered as loader functions under the resource paths
 * that the game code reads, so that code runs unchanged on test data. ProgressTest sets up the
 * engine first, then the recording manager, then an empty skin catalogue and empty progress
 * settings. A derived fixture calls this SetUp before installing its own data, because the base
 * would otherwise replace it. World maps are not touched by the base, so a test that must not see
 * the shipped ones calls InstallWorlds itself.
 */
#pragma once
// Shared by the progress, world-map and skin tests: fixture map settings, progress settings and skin
// catalogues in place of the shipped ones, and a loading manager that records each scene change.

#include "Drumel.Common/LoadingManager.h"
#include "engine/core/Resources.h"
#include "game/services/GameProgress.h"
#include "game/services/GameProgressSettings.h"
#include "game/services/KittySkinSettings.h"
#include "game/services/LevelMapSetting.h"
#include "game/services/ToastSkinSettings.h"
#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace progresstest {

// One node: name, main or branch, next level ("" for a final node), the nodes it opens.
inline LevelMapNodeSetting Node(const std::string& name, bool isMain, const std::string& next,
                                std::vector<std::string> unlocks = {}, bool hidden = false) {
    LevelMapNodeSetting node;
    node.name = name;
    node.scene = "Scene " + name;
    node.isMain = isMain;
    node.hasHidden = hidden;
    // An empty name leaves the field at its default instead of storing "", as in a map whose last
    // node names no next level.
    if (!next.empty())
        node.nextLevelName = next;
    node.unlockNodeNames = std::move(unlocks);
    return node;
}

inline std::shared_ptr<LevelMapSetting> World(const std::string& key, const std::string& next,
                                              std::vector<LevelMapNodeSetting> nodes) {
    auto setting = std::make_shared<LevelMapSetting>();
    setting->worldKey = key;
    // Unlike a node's next level, an empty next world is stored as it is.
    setting->worldKeyNext = next;
    setting->nodeSettings = std::move(nodes);
    return setting;
}

// The settings replace the shipped ones, each at "MapSettings/<name>".
inline void
InstallWorlds(const std::vector<std::pair<std::string, std::shared_ptr<LevelMapSetting>>>& worlds) {
    // The whole folder is cleared first, since shipped maps under other names would otherwise stay
    // beside the new ones. An empty list therefore leaves no maps at all.
    engine::Resources::UnregisterFolder(LevelMapSetting::kFolder);
    for (const auto& world : worlds) {
        // The loader captures this copy of the pointer, which keeps the map alive after the
        // caller's list is gone. It hands out the same object each time, so later changes made by
        // a test are seen by the code under test.
        std::shared_ptr<LevelMapSetting> setting = world.second;
        engine::Resources::Register<LevelMapSetting>(
            std::string(LevelMapSetting::kFolder) + "/" + world.first, [setting] { return setting; });
    }
}

inline void InstallProgressSettings(std::shared_ptr<GameProgressSettings> settings) {
    // There is one fixed path here, so no folder has to be cleared.
    engine::Resources::Register<GameProgressSettings>(GameProgressSettings::kResourcePath,
                                                      [settings] { return settings; });
}

inline GameProgressSettingsEntry Entry(const std::string& key, bool unlocked) {
    // The flag fills both the Steam and the console field, so the default is the same on either
    // kind of platform.
    return GameProgressSettingsEntry{key, unlocked, unlocked, ""};
}

struct Skin {
    std::string key;
    bool counts = false;
};

// Cat skins are the keys holding "Duvev Skin", toast skins the others.
inline void InstallSkins(const std::vector<Skin>& skins) {
    engine::Resources::UnregisterFolder(PlayerSkinSettings::kFolder);
    for (const Skin& skin : skins) {
        const std::string path = std::string(PlayerSkinSettings::kFolder).append("/").append(skin.key);
        // The kitty text may stand anywhere in the key, not just at its start. Each kind is
        // registered under its own asset type.
        if (skin.key.find(PlayerSkinSettings::KITTY_KEY_PREFIX) != std::string::npos) {
            auto asset = std::make_shared<KittySkinSettings>();
            asset->key = skin.key;
            asset->countToProgress = skin.counts;
            engine::Resources::Register<KittySkinSettings>(path, [asset] { return asset; });
        } else {
            auto asset = std::make_shared<ToastSkinSettings>();
            asset->key = skin.key;
            asset->countToProgress = skin.counts;
            engine::Resources::Register<ToastSkinSettings>(path, [asset] { return asset; });
        }
    }
}

// Each scene change the progress asks for, as "<scene>|start-only" or "<scene>|whole".
class RecordingLoadingManager : public LoadingManager {
public:
    static std::vector<std::string>& Loads() {
        // The list is static and outlives a test, which is why ProgressTest empties it both before
        // and after each one.
        static std::vector<std::string> loads;
        return loads;
    }

protected:
    engine::Task<void> LoadSequence() override {
        // Only the request is noted and the task ends at once, without loading the scene here. A
        // request with an empty path leaves no record.
        if (!LoadingScenePath.empty())
            Loads().push_back(LoadingScenePath + (StartSequenceOnly ? "|start-only" : "|whole"));
        co_return;
    }
};

class ProgressTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RecordingLoadingManager::Loads().clear();
        engine::GameObject::Create("Loading")->AddComponent<RecordingLoadingManager>();
        InstallSkins({});
        InstallProgressSettings(std::make_shared<GameProgressSettings>());
    }
    void TearDown() override {
        RecordingLoadingManager::Loads().clear();
        EngineTest::TearDown();
    }
    const std::vector<std::string>& loads() const { return RecordingLoadingManager::Loads(); }
    GameProgress& progress() { return *GameProgress::instance(); }
};

} // namespace progresstest
