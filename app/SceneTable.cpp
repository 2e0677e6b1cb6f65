#include "app/SceneTable.h"

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "app/EngineCheck.h"
#include "app/MenuKitCheck.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/ZuriScenes.h"

#include <algorithm>

namespace SceneTable {

const std::vector<Definition>& All() {
    static const std::vector<Definition> table = {
        {PublisherStartScene::kSceneName, "Publisher", &PublisherStartScene::Build},
        {GameLauncher::GAME_LAUNCHER, "Game", &ZuriScenes::BuildGameLauncher},
        {LoadingManager::LOADING_SCREEN, "Game", &ZuriScenes::BuildLoadingScreen},
        {GameLauncher::LEVEL_OPEN_SCENE, "Game", &ZuriScenes::BuildLevelOpenScene},
        {GameLauncher::MAIN_MENU, "Game", &ZuriScenes::BuildMainMenu},
        {"Engine Check", "Engine", &EngineCheck::Build},
        {MenuKitCheck::kSceneName, "Developer", &MenuKitCheck::Build},
    };
    return table;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (auto& definition : All())
        names.push_back(definition.name);
    return names;
}

bool Contains(const std::string& name) {
    auto& table = All();
    return std::any_of(table.begin(), table.end(), [&](const Definition& d) {
        return d.name == name || "Assets/Scenes/" + d.folder + "/" + d.name + ".scene" == name;
    });
}

void RegisterAll() {
    for (auto& definition : All())
        engine::SceneManager::Register(definition.name, definition.folder, definition.builder);
}

std::string FirstScene() {
    return PublisherStartScene::kSceneName;
}

} // namespace SceneTable
