#pragma once
// Scenes registered by name with a builder; loaded and unloaded over frames, one operation completing
// per frame in the loop's scene step.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The state of one queued scene load or unload.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    // True when the operation ended without doing its work (an unknown scene).
    bool failed() const { return failed_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    int priority() const { return priority_; }
    // The scene it loaded, or null.
    Scene* scene() const { return scene_; }

private:
    friend class SceneManager;
    bool done_ = false;
    bool failed_ = false;
    int priority_ = 0;
    Scene* scene_ = nullptr;
};

using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    std::string path;
    SceneBuilder builder;
};

class SceneManager {
public:
    // The path is "Assets/Scenes/<folder>/<name>.scene".
    static void Register(std::string name, std::string folder, SceneBuilder builder);
    static bool IsRegistered(std::string_view key);
    static std::vector<std::string> RegisteredNames();
    static const SceneEntry* FindEntry(std::string_view key);

    static std::shared_ptr<AsyncOperation>
    LoadSceneAsync(std::string_view key, LoadSceneMode mode = LoadSceneMode::Additive, int priority = 0);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view key);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    // Acts in the scene step of the current frame, or at once outside the loop.
    static void LoadScene(std::string_view key, LoadSceneMode mode = LoadSceneMode::Single);

    // An empty scene, loaded at once (code that makes objects before any scene loads gets "Untitled").
    static Scene* CreateScene(std::string name);

    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByPath(std::string_view path);
    // Moves a root object into the holder scene, which no unload touches.
    static void MarkPersistent(GameObject* root);
    static Scene* holder();

    // The loop's scene step: completes at most one queued operation requested before this frame.
    static void Advance();
};

} // namespace engine
