/*
 * Keeps a table of named scene builders and carries out requests to load and unload scenes.
 * Requests are checked and queued first; Advance does the work, running all blocking loads in
 * order and then at most one asynchronous operation. A load lists the new scene, runs its builder,
 * marks it loaded and only then wakes its objects. The table, the queues, the loaded scenes and
 * the active scene all live in the current Engine, so one must exist before these calls.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptWhileBuilding.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {

const char* ModeName(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "single" : "additive";
}

std::shared_ptr<AsyncOperation> FailedOperation() {
    auto op = std::make_shared<AsyncOperation>();
    return op;
}

} // namespace

void SceneManager::Register(std::string name, std::string folder, SceneBuilder builder) {
    Engine& engine = Engine::Current();
    std::string path = "Assets/Scenes/" + folder + "/" + name + ".scene";
    // A name has one entry: registering it again replaces the path and builder in place, so
    // RegisteredNames keeps its order.
    for (auto& entry : engine.sceneTable_)
        if (entry.name == name) {
            entry.path = std::move(path);
            entry.builder = std::move(builder);
            return;
        }
    engine.sceneTable_.push_back({std::move(name), std::move(path), std::move(builder)});
}

// Paths are compared across the whole table before any name, so a key equal to one scene's path
// wins over another scene's name.
const SceneEntry* SceneManager::FindEntry(std::string_view key) {
    Engine& engine = Engine::Current();
    for (auto& entry : engine.sceneTable_)
        if (entry.path == key)
            return &entry;
    for (auto& entry : engine.sceneTable_)
        if (entry.name == key)
            return &entry;
    return nullptr;
}

bool SceneManager::IsRegistered(std::string_view key) {
    return FindEntry(key) != nullptr;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (auto& entry : Engine::Current().sceneTable_)
        names.push_back(entry.name);
    return names;
}

namespace {

// As in FindEntry, a path match beats a name match; when a scene is loaded twice, the earlier one
// in the list is found.
Scene* FindLoaded(Engine& engine, std::string_view key, const std::vector<std::shared_ptr<Scene>>& scenes) {
    (void)engine;
    for (auto& scene : scenes)
        if (scene->path() == key)
            return scene.get();
    for (auto& scene : scenes)
        if (scene->name == key)
            return scene.get();
    return nullptr;
}

} // namespace

// An unknown key gives an operation that is already done and failed, so a caller waiting on it
// does not hang. Otherwise the request is stamped with the current frame, which Advance uses to
// hold it back.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view key, LoadSceneMode mode,
                                                             int priority) {
    Engine& engine = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    op->priority_ = priority;
    const SceneEntry* entry = FindEntry(key);
    if (!entry) {
        Log::Error("Scene \"{}\" is not registered", key);
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    Log::Debug("Load scene \"{}\" ({})", entry->name, ModeName(mode));
    engine.sceneOps_.push_back(
        {op, true, mode, entry->name, nullptr, engine.time_.frameCount, engine.sceneOpSequence_++});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view key) {
    Engine& engine = Engine::Current();
    Scene* scene = FindLoaded(engine, key, engine.scenes_);
    if (!scene) {
        Log::Error("Scene \"{}\" is not loaded", key);
        auto op = FailedOperation();
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    return UnloadSceneAsync(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine& engine = Engine::Current();
    auto op = std::make_shared<AsyncOperation>();
    // The holder is refused because it owns the objects that must outlive scene loads.
    if (!scene || scene->removed() || scene->isHolder()) {
        Log::Error("Only a loaded scene can be unloaded");
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    Log::Debug("Unload scene \"{}\"", scene->name);
    engine.sceneOps_.push_back({op, false, LoadSceneMode::Additive, scene->name, scene,
                                engine.time_.frameCount, engine.sceneOpSequence_++});
    return op;
}

void SceneManager::LoadScene(std::string_view key, LoadSceneMode mode) {
    Engine& engine = Engine::Current();
    const SceneEntry* entry = FindEntry(key);
    if (!entry) {
        Log::Error("Scene \"{}\" is not registered", key);
        return;
    }
    Log::Debug("Load scene \"{}\" ({})", entry->name, ModeName(mode));
    Engine::SceneOp op{
        std::make_shared<AsyncOperation>(), true, mode, entry->name, nullptr, engine.time_.frameCount, 0};
    // Outside a frame the load has run by the time this returns, and the same Advance may also
    // carry out one waiting asynchronous operation. Inside a frame it is only queued, so the
    // caller cannot use the new scene yet.
    if (!engine.inFrame_) {
        engine.syncOps_.push_back(std::move(op));
        Advance();
        return;
    }
    engine.syncOps_.push_back(std::move(op));
}

namespace {

void UnloadNow(Engine& engine, Scene& scene, std::vector<std::shared_ptr<Scene>>& scenes, Scene*& active) {
    // The list may be the scene's last owner, and the scene is still marked and its name read
    // after the erase, so this must live to the end of the function.
    auto keep = KeepAlive(&scene);
    EngineInternals::RemoveRoots(scene);
    scenes.erase(std::remove_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == &scene; }),
                 scenes.end());
    EngineInternals::MarkSceneRemoved(scene);
    // The first scene left in the list takes over, or none; a pointer to the unloaded scene must
    // not remain.
    if (active == &scene)
        active = scenes.empty() ? nullptr : scenes.front().get();
    Log::Info("Scene \"{}\" unloaded", scene.name);
    PlayTrace::Write("scene", "unloaded " + PlayTrace::Quote(scene.name));
    (void)engine;
}

} // namespace

void SceneManager::Advance() {
    Engine& engine = Engine::Current();
    auto complete = [&](Engine::SceneOp& op) {
        if (op.load) {
            // Looked up again when its turn comes, so a builder registered anew since the request
            // is the one that runs.
            const SceneEntry* entry = FindEntry(op.key);
            if (!entry) {
                op.op->failed_ = true;
                op.op->done_ = true;
                return;
            }
            if (op.mode == LoadSceneMode::Single) {
                // A copy, because UnloadNow erases from engine.scenes_ during the walk. Scenes go
                // in reverse order, the last loaded first.
                auto scenes = engine.scenes_;
                for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
                    UnloadNow(engine, **it, engine.scenes_, engine.activeScene_);
            }
            auto scene = std::make_shared<Scene>(entry->name, entry->path, false);
            Scene* raw = scene.get();
            engine.scenes_.push_back(scene);
            // Saved and restored because loads can nest: a builder calling LoadScene outside a
            // frame enters Advance again.
            Scene* previousBuilding = engine.buildingScene_;
            engine.buildingScene_ = raw;
            EngineInternals::BeginConstruction();
            // A builder that throws does not undo the load: what it made so far stays in the scene
            // and is woken, and the operation ends as done without being marked failed.
            try {
                if (entry->builder)
                    entry->builder(*raw);
            } catch (const std::exception& error) {
                Log::Error("Building scene \"{}\" failed: {}", entry->name, error.what());
            }
            EngineInternals::EndConstruction();
            EngineInternals::MarkSceneLoaded(*raw);
            // An additive load leaves the active scene alone unless there is none.
            if (!engine.activeScene_ || op.mode == LoadSceneMode::Single)
                engine.activeScene_ = raw;
            // Set before anything wakes, so code in Awake that holds the operation can reach the
            // scene although done_ is still false.
            op.op->scene_ = raw;
            // The builder may have made objects kept across loads (singletons): they left the scene
            // before it woke and wake with it, first.
            kept::WakeNoted();
            // Every object of the scene gets Awake and OnEnable before any Start. What those make
            // belongs to the scene too: in an additive load the active scene may be a loading screen
            // about to go, which would take it along.
            for (GameObject* root : raw->GetRootGameObjects())
                EngineInternals::Wake(*root);
            engine.buildingScene_ = previousBuilding;
            Log::Info("Scene \"{}\" loaded", entry->name);
            PlayTrace::Write("scene", "loaded " + PlayTrace::Quote(entry->name));
        } else if (op.target && !op.target->removed()) {
            UnloadNow(engine, *op.target, engine.scenes_, engine.activeScene_);
        } else {
            // The scene was removed before its turn came, for example by a single load that ran
            // first.
            op.op->failed_ = true;
        }
        op.op->done_ = true;
    };

    // Each operation is taken off the queue before it runs, as the objects it wakes may queue
    // further loads; those are run in this same loop.
    while (!engine.syncOps_.empty()) {
        auto op = std::move(engine.syncOps_.front());
        engine.syncOps_.erase(engine.syncOps_.begin());
        complete(op);
    }

    auto best = engine.sceneOps_.end();
    for (auto it = engine.sceneOps_.begin(); it != engine.sceneOps_.end(); ++it) {
        // A request made in frame 10 can run in frame 11 at the earliest, so the caller gets its
        // operation back before the work starts.
        if (it->requestFrame >= engine.time_.frameCount)
            continue;
        // Strictly greater, so the earlier request wins a tie: with priorities 0, 5 and 5 the
        // second one runs and the others wait for later calls.
        if (best == engine.sceneOps_.end() || it->op->priority_ > best->op->priority_)
            best = it;
    }
    if (best == engine.sceneOps_.end())
        return;
    auto op = std::move(*best);
    // Erased before it runs, since running it may add to the queue and make the iterator invalid.
    engine.sceneOps_.erase(best);
    complete(op);
}

// Takes effect at once, without queue or builder. The scene has an empty path and becomes active
// only when no other scene is.
Scene* SceneManager::CreateScene(std::string name) {
    Engine& engine = Engine::Current();
    auto scene = std::make_shared<Scene>(std::move(name), "", false);
    EngineInternals::MarkSceneLoaded(*scene);
    engine.scenes_.push_back(scene);
    if (!engine.activeScene_)
        engine.activeScene_ = scene.get();
    return scene.get();
}

int SceneManager::sceneCount() {
    return static_cast<int>(Engine::Current().scenes_.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = Engine::Current().scenes_;
    if (index < 0 || index >= static_cast<int>(scenes.size()))
        return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetActiveScene() {
    return Engine::Current().activeScene_;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine& engine = Engine::Current();
    // Compared by address without touching the scene, so null, an unloaded scene and the holder,
    // which is not in this list, are all refused and the active scene stays.
    for (auto& loaded : engine.scenes_)
        if (loaded.get() == scene) {
            engine.activeScene_ = scene;
            return true;
        }
    Log::Error("Only a loaded scene can be made active");
    return false;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : Engine::Current().scenes_)
        if (scene->name == name)
            return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByPath(std::string_view path) {
    for (auto& scene : Engine::Current().scenes_)
        if (scene->path() == path)
            return scene.get();
    return nullptr;
}

void SceneManager::MarkPersistent(GameObject* root) {
    Engine& engine = Engine::Current();
    if (!root || root->removed())
        return;
    if (root->parentObject()) {
        Log::Error("Only a root object can be kept across scene loads (\"{}\" has a parent)", root->name);
        return;
    }
    Scene* from = root->scene();
    // Already kept: a second call must not move or note the object again.
    if (from == engine.holder_.get())
        return;
    EngineInternals::MoveRoot(*root, *engine.holder_);
    // If this happens while a scene is being built, the object has left that scene's roots, so
    // Advance wakes it through kept::WakeNoted instead.
    kept::Note(*root);
}

Scene* SceneManager::holder() {
    return Engine::Current().holder_.get();
}

} // namespace engine
