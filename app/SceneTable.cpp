#include "app/SceneTable.h"

#include "Drumel.Common/GameLauncher.h"
#include "Drumel.Common/LoadingManager.h"
#include "app/EngineCheck.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace SceneTable {

namespace {
void BuildGameLauncher(engine::Scene&) {
    engine::GameObject::Create("Game Launcher")->AddComponent<GameLauncher>();
}

void BuildLoadingScreen(engine::Scene&) {
    engine::GameObject::Create("Loading Manager")->AddComponent<LoadingManager>();
}
} // namespace

const std::vector<Definition>& All() {
    static const std::vector<Definition> table = {
        {GameLauncher::GAME_LAUNCHER, "Game", &BuildGameLauncher},
        {LoadingManager::LOADING_SCREEN, "Game", &BuildLoadingScreen},
        {"Engine Check", "Engine", &EngineCheck::Build},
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
    return GameLauncher::GAME_LAUNCHER;
}

} // namespace SceneTable
