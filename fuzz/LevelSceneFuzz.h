#pragma once
// The level-scene harness shared by the fuzz target and its corpus replay: "scene.json" bytes through
// the settings reader with the program's registered component types and flows; settings that name
// components or a flow build a level scene around a small shipped level, so that each component's
// own reader (and the flow's, the hub's anchors among them) takes its fields as in play.

#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platformer/CharacterFile.h"
#include "game/bosses/BossScenes.h"
#include "game/bosses/gravity/BossGravityFlow.h"
#include "game/bosses/stove/BossStoveFlow.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/flow/level/LevelScene.h"
#include "game/flow/level/LevelSceneSettings.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/gadgets/GadgetTemplates.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/story/StoryComponents.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

inline constexpr const char* kLevelSceneName = "Fuzz Level Scene";

// The components, flows, characters and unit templates the program registers before it reads a
// level scene.
inline void RegisterSceneComponents() {
    ZuriCharacterClasses::Register();
    engine::platformer::CharacterFile::RegisterAll();
    GadgetTemplates::Install();
    WorldBaseGameFlow::Register();
    BossScenes::Register();
    BossStoveFlow::Register();
    BossGravityFlow::Register();
    StoryComponents::Register();
}

inline std::optional<LevelSceneSettings> ReadLevelScene(std::string_view bytes, const std::string& file,
                                                        std::string& error,
                                                        std::vector<std::string>& warnings) {
    return LevelSceneSettings::Parse(
        bytes, file, [](std::string_view type) { return LevelScene::IsComponentRegistered(type); }, error,
        warnings);
}

// A small shipped level with a boss's units.
inline std::filesystem::path DefaultSceneLevel() {
    return engine::Resources::ContentPath("levels/Extra/CubeArena/main.zlv");
}

// Loads the level scene those settings describe around the level file, when they name a component
// or a flow; answers whether it did.
inline bool BuildLevelScene(const LevelSceneSettings& settings,
                            const std::filesystem::path& levelFile = DefaultSceneLevel()) {
    if (settings.components.empty() && settings.flow.empty())
        return false;
    LevelScene::Source source;
    source.name = kLevelSceneName;
    source.levelFile = levelFile;
    source.settings = settings;
    LevelSceneTable::Register(source);
    engine::SceneManager::LoadScene(kLevelSceneName, engine::LoadSceneMode::Single);
    return true;
}

} // namespace fuzz
