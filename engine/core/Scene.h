#pragma once
// A loaded scene: its name, path and the root objects it owns.

#include "engine/core/Object.h"
#include "engine/core/ObjectList.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene final : public Object {
public:
    Scene(std::string sceneName, std::string scenePath, bool holder);

    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    // The holder of persistent objects: never listed, never unloaded.
    bool isHolder() const { return holder_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class EngineInternals;
    friend class Engine;

    std::string path_;
    bool holder_ = false;
    bool loaded_ = false;
    ObjectList roots_;
};

} // namespace engine
