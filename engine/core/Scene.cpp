/*
 * Sets up a scene's identity and hands out its roots as a separate list of plain pointers, which
 * stays unchanged when the scene's own list does.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string sceneName, std::string scenePath, bool holder)
    : Object(std::move(sceneName)), path_(std::move(scenePath)), holder_(holder) {}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> result;
    const auto& roots = roots_.items();
    result.reserve(roots.size());
    for (auto& root : roots)
        result.push_back(root.get());
    return result;
}

} // namespace engine
