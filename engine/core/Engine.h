#pragma once
// The engine instance: the frame loop with its named slots, the injected clock, the scene table,
// the per-class callback lists, deferred destruction and the modules later facilities attach.

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class ComponentRegistry;
class GameObject;
class Object;
class ObjectList;
class Scene;
class Window;

// The hooks of the frame loop, in the order they run within a frame.
enum class FrameSlot {
    InputPoll,
    FixedStepTasks,
    RigidBodies,
    Contacts,
    UpdateTasks,
    CharacterControllers,
    TweenPass,
    LateTasks,
    // After every LateUpdate, before deferred destruction: what places the view once everything moved.
    AfterLateUpdate,
    Render,
    EndOfFrameTasks,
    Count
};

struct EngineConfig {
    std::filesystem::path dataDir;
    bool headless = true;
    // Zero selects the real clock.
    int64_t fixedStepNs = kDefaultFixedStepNs;
    uint64_t seed = 1;
    Platform platform = Platform::Desktop;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Windowed runs only: the window fills the desktop.
    bool fullscreen = false;
};

// A facility's per-engine state, made on first use and destroyed with the engine (last made, first gone).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    // Runs at shutdown after every scene is gone, before any module is destroyed.
    virtual void Shutdown() {}
};

// Callbacks sorted by (execution order, creation order). Each component keeps its position in each
// list it is on, so removal is constant time: it leaves a hole that the next snapshot closes.
class CallbackList {
public:
    // `which` names the component's position slot this list keeps (one per list, below kSlots).
    explicit CallbackList(int which) : which_(which) {}
    static constexpr int kSlots = 4;

    void Add(Component* component);
    void Remove(Component* component);
    void Snapshot(std::vector<Component*>& out);
    size_t size() const { return entries_.size() - holes_; }

private:
    void Compact();
    // Tells the entries from `from` on where they now stand.
    void Renumber(size_t from);
    int which_;
    std::vector<Component*> entries_;
    size_t holes_ = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    const EngineConfig& config() const { return config_; }
    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    Window* window() { return window_.get(); }
    // Opens the window (windowed runs); false with an error when no display can be had.
    bool OpenWindow();

    // Runs one frame.
    void Step();
    // Runs frames until quit (or `maxFrames` when positive); returns the number of frames run.
    int64_t Run(int64_t maxFrames = 0);
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const;
    // Quit callbacks, then every scene and the holder removed, then the modules shut down.
    void Shutdown();
    bool shutDown() const { return shutDown_; }

    using SlotHandler = std::function<void()>;
    // Returns an id for RemoveSlotHandler. Handlers of one slot run in the order they were added.
    int AddSlotHandler(FrameSlot slot, SlotHandler handler);
    // True from the clock step of a frame to its end.
    bool inFrame() const { return inFrame_; }
    void RemoveSlotHandler(FrameSlot slot, int id);

    template <class M>
    M& GetModule() {
        auto it = modules_.find(typeid(M));
        if (it != modules_.end())
            return *static_cast<M*>(it->second);
        auto module = std::make_unique<M>();
        M* raw = module.get();
        modules_[typeid(M)] = raw;
        moduleOrder_.push_back(std::move(module));
        return *raw;
    }
    // Makes a module from constructor arguments, for facilities sized at start; throws
    // std::logic_error when the module already exists.
    template <class M, class... Args>
    M& CreateModule(Args&&... args) {
        if (modules_.count(typeid(M)))
            throw std::logic_error("The module already exists");
        auto module = std::make_unique<M>(std::forward<Args>(args)...);
        M* raw = module.get();
        modules_[typeid(M)] = raw;
        moduleOrder_.push_back(std::move(module));
        return *raw;
    }
    template <class M>
    M* FindModule() {
        auto it = modules_.find(typeid(M));
        return it == modules_.end() ? nullptr : static_cast<M*>(it->second);
    }

    // Observers told of removed game objects, after their components' OnDestroy: of every one, or
    // with a watch from NewRemovalWatch, only of those marked with it (GameObject::WatchRemoval), so
    // that a facility that knows a few objects costs nothing per other removed object.
    int AddRemovalObserver(std::function<void(GameObject&)> observer, uint8_t watch = 0);
    void RemoveRemovalObserver(int id);
    // A watch bit of its own for a facility; eight per engine (std::logic_error past them).
    uint8_t NewRemovalWatch();

    // Calls every active and enabled component, in callback order; exceptions are logged.
    void Broadcast(const char* callback, const std::function<void(Component&)>& call);

    // True while the loop walks a phase; removed memory is kept until the walk ends.
    bool walking() const { return walkDepth_ > 0; }

private:
    friend class EngineInternals;
    friend class GameObject;
    friend class SceneManager;
    friend class Time;
    friend class Application;

    void RunSlot(FrameSlot slot);
    void RunFixedSteps();
    void RunPendingStarts();
    void RunPhase(CallbackList& list, uint8_t bit, const char* name);
    void ProcessDestroyQueue();
    void CollectGraveyard();

    EngineConfig config_;
    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<Window> window_;

    struct SlotEntry {
        int id;
        SlotHandler handler;
    };
    std::array<std::vector<SlotEntry>, static_cast<size_t>(FrameSlot::Count)> slots_;
    int nextHandlerId_ = 1;

    std::unordered_map<std::type_index, EngineModule*> modules_;
    std::vector<std::unique_ptr<EngineModule>> moduleOrder_;

    struct Observer {
        int id;
        std::function<void(GameObject&)> fn;
        uint8_t watch;
    };
    std::vector<Observer> removalObservers_;
    // Counts the observers without a watch and joins the others' watches again, and marks the list
    // changed.
    void ObserversChanged();
    // Observers without a watch, and the union of the others' watches.
    size_t unwatchedObservers_ = 0;
    uint8_t watchedObservers_ = 0;
    uint8_t nextWatch_ = 1;
    // Grows whenever an observer comes or goes: a removal copies the list only after a change.
    uint64_t observerVersion_ = 0;
    struct ObserverCopy {
        uint64_t version = UINT64_MAX;
        std::vector<Observer> observers;
    };
    std::deque<ObserverCopy> observerCopies_;
    size_t observerDepth_ = 0;

    CallbackList allList_{0}, fixedList_{1}, updateList_{2}, lateList_{3};
    // The live components of each type searched for by GameObject::FindObjectsOfType.
    std::unique_ptr<ComponentRegistry> registry_;
    std::vector<Component*> snapshot_;
    std::vector<std::shared_ptr<Component>> pendingStart_;
    std::vector<std::shared_ptr<Object>> destroyQueue_;
    std::vector<std::shared_ptr<Object>> destroySpare_;
    std::vector<std::shared_ptr<Object>> graveyard_;
    // Child and root lists with holes, closed when the walk ends; the owner keeps the list alive.
    struct OpenList {
        std::shared_ptr<Object> owner;
        const ObjectList* list;
    };
    std::vector<OpenList> openLists_;
    int walkDepth_ = 0;
    int constructionDepth_ = 0;

    // Scenes.
    std::vector<SceneEntry> sceneTable_;
    std::vector<std::shared_ptr<Scene>> scenes_;
    std::shared_ptr<Scene> holder_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    struct SceneOp {
        std::shared_ptr<AsyncOperation> op;
        bool load;
        LoadSceneMode mode;
        std::string key;
        Scene* target;
        int64_t requestFrame;
        uint64_t sequence;
    };
    std::vector<SceneOp> sceneOps_;
    std::vector<SceneOp> syncOps_;
    uint64_t sceneOpSequence_ = 0;

    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Application::UrlOpener urlOpener_;
    Engine* previous_ = nullptr;
};

// Engine-side operations on objects that the public classes do not expose.
class EngineInternals {
public:
    static void Wake(GameObject& root);
    static void RefreshComponent(Component& component);
    static void RefreshHierarchy(GameObject& root);
    static void RemoveObject(GameObject& object);
    // RemoveObject for an object whose memory the caller keeps alive.
    static void RemoveHeldObject(GameObject& object);
    // Removes every root of the scene, last first (also those made while it runs).
    static void RemoveRoots(Scene& scene);
    static void RemoveComponent(Component& component);
    static void MarkForDestroy(Object& object);
    static void InvokeSafely(Component& component, const char* callback, void (Component::*method)());
    // Engine-side hooks: errors are logged like a callback's.
    static void InvokeHook(Component& component, const char* name, void (Component::*hook)());
    // Leaves the enabled state: OnDisable, then the engine-side hook.
    static void Disable(Component& component);
    static void ReportCallbackException(const Object& object, const char* callback,
                                        const std::exception* error);
    // Gives up the removed object's place in its parent's children or its scene's roots.
    static void DetachFromContainer(GameObject& object);
    // Keeps removed memory until the current walk ends.
    static void Bury(std::shared_ptr<Object> object);
    // Closes the list's holes when the current walk ends.
    static void CloseLater(Object& owner, const ObjectList& list);
    static void AttachRoot(std::shared_ptr<GameObject> object, Scene& scene);
    static void SetSceneRecursive(GameObject& object, Scene* scene);
    static void RecomputeActive(GameObject& object, bool parentActive);
    static void Unregister(Component& component);
    static void MarkSceneLoaded(Scene& scene);
    static void MarkSceneRemoved(Scene& scene);
    // Moves a root (with its subtree) to another scene's roots.
    static void MoveRoot(GameObject& root, Scene& scene);
    // Takes the object out of its parent's children or its scene's roots.
    static std::shared_ptr<GameObject> TakeFromContainer(GameObject& object);
    // Objects made inside a construction scope get Awake only when it closes.
    static void BeginConstruction();
    static void EndConstruction();
    static bool constructing();
};

} // namespace engine
