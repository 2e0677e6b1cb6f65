// The life-cycle rules shared by every object: waking, enabling, deferred and immediate removal.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeptWhileBuilding.h"
#include "engine/core/RemovalPrefetch.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

void EngineInternals::ReportCallbackException(const Object& object, const char* callback,
                                              const std::exception* error) {
    const Component* component = dynamic_cast<const Component*>(&object);
    std::string objectName = component && component->gameObject_ ? component->gameObject_->name : object.name;
    Log::Error("{}.{} on \"{}\" threw: {}", object.TypeName(), callback, objectName,
               error ? error->what() : "an unknown exception");
}

void EngineInternals::InvokeSafely(Component& component, const char* callback, void (Component::*method)()) {
    try {
        (component.*method)();
    } catch (const std::exception& error) {
        ReportCallbackException(component, callback, &error);
    } catch (...) {
        ReportCallbackException(component, callback, nullptr);
    }
}

void EngineInternals::InvokeHook(Component& component, const char* name, void (Component::*hook)()) {
    try {
        (component.*hook)();
    } catch (const std::exception& error) {
        ReportCallbackException(component, name, &error);
    }
}

void EngineInternals::Disable(Component& component) {
    component.enabledState_ = false;
    if (!(component.skippedRemoval_ & Component::kSkipOnDisable))
        InvokeSafely(component, "OnDisable", &Component::OnDisable);
    if (!(component.skippedRemoval_ & Component::kSkipOnEngineDisable))
        InvokeHook(component, "OnEngineDisable", &Component::OnEngineDisable);
}

void EngineInternals::RefreshComponent(Component& component) {
    if (component.removed_ || !component.gameObject_ || constructing())
        return;
    GameObject& object = *component.gameObject_;
    if (object.scene_ && !object.scene_->loaded_)
        return;
    bool active = object.activeInHierarchy();
    if (!active) {
        if (component.enabledState_)
            Disable(component);
        return;
    }
    if (!component.awoken_) {
        component.awoken_ = true;
        InvokeHook(component, "OnEngineAwake", &Component::OnEngineAwake);
        InvokeSafely(component, "Awake", &Component::Awake);
        if (component.removed_)
            return;
    }
    bool want = component.enabled_ && object.activeInHierarchy();
    if (want && !component.enabledState_) {
        component.enabledState_ = true;
        InvokeHook(component, "OnEngineEnable", &Component::OnEngineEnable);
        InvokeSafely(component, "OnEnable", &Component::OnEnable);
        if (!component.started_ && !component.pendingStart_ && !component.removed_ &&
            component.enabledState_) {
            component.pendingStart_ = true;
            Engine::Current().pendingStart_.push_back(KeepAlive(&component));
        }
    } else if (!want && component.enabledState_) {
        Disable(component);
    }
}

namespace {

// The copies a hierarchy walk takes, one run per level on a stack that is kept from walk to walk, so
// that switching an object on or off allocates nothing once the stack has grown to the deepest walk.
// Entries are read by index, as a deeper level may grow the stack.
std::vector<std::shared_ptr<Component>>& ComponentWalk() {
    static std::vector<std::shared_ptr<Component>> stack;
    return stack;
}

std::vector<std::shared_ptr<GameObject>>& ChildWalk() {
    static std::vector<std::shared_ptr<GameObject>> stack;
    return stack;
}

// Drops a level's run, however the level is left.
template <class Stack>
struct WalkRun {
    Stack& stack;
    const size_t first;
    explicit WalkRun(Stack& walk) : stack(walk), first(walk.size()) {}
    // One at a time, each out of the stack before it is let go, since letting go of the last
    // reference may run code that walks again.
    ~WalkRun() {
        while (stack.size() > first) {
            auto last = std::move(stack.back());
            stack.pop_back();
        }
    }
};

} // namespace

void EngineInternals::RefreshHierarchy(GameObject& root) {
    if (root.removed_)
        return;
    // Callbacks may add or remove components and children: walk copies.
    auto& components = ComponentWalk();
    {
        WalkRun run(components);
        components.insert(components.end(), root.components_.begin(), root.components_.end());
        for (size_t i = run.first; i < components.size(); ++i)
            RefreshComponent(*components[i]);
    }
    auto& children = ChildWalk();
    WalkRun run(children);
    const auto& items = root.children_.items();
    children.insert(children.end(), items.begin(), items.end());
    for (size_t i = run.first; i < children.size(); ++i)
        if (children[i]->parent_ == &root)
            RefreshHierarchy(*children[i]);
}

void EngineInternals::Wake(GameObject& root) {
    RefreshHierarchy(root);
}

void EngineInternals::RecomputeActive(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (auto& child : object.children_.items())
        RecomputeActive(*child, object.activeInHierarchy_);
}

void EngineInternals::SetSceneRecursive(GameObject& object, Scene* scene) {
    object.scene_ = scene;
    for (auto& child : object.children_.items())
        SetSceneRecursive(*child, scene);
}

void EngineInternals::AttachRoot(std::shared_ptr<GameObject> object, Scene& scene) {
    GameObject& raw = *object;
    raw.parent_ = nullptr;
    if (raw.WatchedBelow())
        GameObject::NoteStructureChange();
    SetSceneRecursive(raw, &scene);
    scene.roots_.push_back(std::move(object));
}

std::shared_ptr<GameObject> EngineInternals::TakeFromContainer(GameObject& object) {
    // Newer objects move more often than old ones: search from the end.
    auto take = [&](ObjectList::Items& list) -> std::shared_ptr<GameObject> {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (it->get() == &object) {
                auto owned = std::move(*it);
                list.erase(std::next(it).base());
                return owned;
            }
        return nullptr;
    };
    if (object.parent_)
        return take(object.parent_->children_.edit());
    if (object.scene_)
        return take(object.scene_->roots_.edit());
    return nullptr;
}

void EngineInternals::DetachFromContainer(GameObject& object) {
    if (object.parent_)
        object.parent_->children_.Vacate(object, *object.parent_);
    else if (object.scene_)
        object.scene_->roots_.Vacate(object, *object.scene_);
}

void EngineInternals::Bury(std::shared_ptr<Object> object) {
    if (Engine* engine = Engine::TryCurrent())
        engine->graveyard_.push_back(std::move(object));
}

void EngineInternals::CloseLater(Object& owner, const ObjectList& list) {
    if (Engine* engine = Engine::TryCurrent())
        engine->openLists_.push_back({KeepAlive(&owner), &list});
}

void EngineInternals::MoveRoot(GameObject& root, Scene& scene) {
    if (auto owned = TakeFromContainer(root))
        AttachRoot(std::move(owned), scene);
}

void EngineInternals::MarkSceneLoaded(Scene& scene) {
    scene.loaded_ = true;
}

void EngineInternals::MarkSceneRemoved(Scene& scene) {
    scene.loaded_ = false;
    scene.removed_ = true;
}

void EngineInternals::Unregister(Component& component) {
    Engine& engine = Engine::Current();
    engine.registry_->Removed(component);
    engine.allList_.Remove(&component);
    if (component.callbackMask_ & kFixedUpdateBit)
        engine.fixedList_.Remove(&component);
    if (component.callbackMask_ & kUpdateBit)
        engine.updateList_.Remove(&component);
    if (component.callbackMask_ & kLateUpdateBit)
        engine.lateList_.Remove(&component);
}

void EngineInternals::RemoveComponent(Component& component) {
    if (component.removed_)
        return;
    Engine& engine = Engine::Current();
    if (component.enabledState_)
        Disable(component);
    if (component.awoken_ && !(component.skippedRemoval_ & Component::kSkipOnDestroy))
        InvokeSafely(component, "OnDestroy", &Component::OnDestroy);
    if (!(component.skippedRemoval_ & Component::kSkipOnRemoved)) {
        try {
            component.OnRemoved();
        } catch (const std::exception& error) {
            ReportCallbackException(component, "OnRemoved", &error);
        }
    }
    component.removed_ = true;
    GameObject::NoteStructureChange(*component.gameObject_);
    if (component.behaviour_)
        if (auto& source = static_cast<Behaviour&>(component).destroySource_)
            source->Cancel();
    Unregister(component);
    if (GameObject* object = component.gameObject_; object && !object->removing_) {
        auto& list = object->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == &component) {
                engine.graveyard_.push_back(std::move(*it));
                list.erase(it);
                break;
            }
    }
}

void EngineInternals::RemoveObject(GameObject& object) {
    if (object.removed_ || object.removing_)
        return;
    auto keep = KeepAlive(&object);
    RemoveHeldObject(object);
}

void EngineInternals::RemoveHeldObject(GameObject& object) {
    if (object.removed_ || object.removing_)
        return;
    Engine& engine = Engine::Current();
    object.removing_ = true;
    // The list owns each child while it is removed: nothing frees removed memory before the round
    // ends, and a child that a callback moves elsewhere is owned there. Taking no extra reference
    // spares the removal a write to every child's count.
    while (!object.children_.empty()) {
        const auto& items = object.children_.items();
        if (items.size() > removal::kAhead)
            removal::PrefetchBlock(items[items.size() - 1 - removal::kAhead].get());
        if (items.size() > removal::kAhead / 2)
            removal::PrefetchComponents(*items[items.size() - 1 - removal::kAhead / 2]);
        GameObject& child = *items.back();
        RemoveHeldObject(child);
        auto& children = object.children_.edit();
        if (!children.empty() && children.back().get() == &child) {
            engine.graveyard_.push_back(std::move(children.back()));
            children.pop_back();
        } else {
            // A callback moved the child within the list, or out of it to an owner that holds it now.
            auto it = std::find_if(children.begin(), children.end(),
                                   [&](const auto& entry) { return entry.get() == &child; });
            if (it != children.end()) {
                engine.graveyard_.push_back(std::move(*it));
                children.erase(it);
            }
        }
    }
    // The emptied list's storage goes back now, while it is in the cache, not when the object is freed.
    ObjectList::Items().swap(object.children_.edit());
    // While the object is being removed its component list only grows (removal leaves entries in
    // place); the list owns them meanwhile. A component added by a removal callback (a disable that
    // fetches a helper component) is removed too, or the frame loop's lists would keep it after its
    // memory is gone.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* component = object.components_[i].get();
        if (component == object.transform_)
            continue;
        RemoveComponent(*component);
    }
    if (engine.unwatchedObservers_ > 0 || (object.removalWatch_ & engine.watchedObservers_)) {
        // Observers may come and go while they are told: tell the ones present now, from a copy kept
        // per nesting depth and made again only after the list changed, so that steady removal
        // allocates and copies nothing.
        if (engine.observerCopies_.size() <= engine.observerDepth_)
            engine.observerCopies_.emplace_back();
        auto& copy = engine.observerCopies_[engine.observerDepth_++];
        if (copy.version != engine.observerVersion_) {
            copy.observers = engine.removalObservers_;
            copy.version = engine.observerVersion_;
        }
        for (auto& observer : copy.observers) {
            if (observer.watch != 0 && !(observer.watch & object.removalWatch_))
                continue;
            try {
                observer.fn(object);
            } catch (const std::exception& error) {
                ReportCallbackException(object, "removal", &error);
            }
        }
        --engine.observerDepth_;
    }
    object.transform_->removed_ = true;
    Unregister(*object.transform_);
    object.removed_ = true;
    GameObject::NoteStructureChange(object);
    object.removing_ = false;
    if (object.parent_ && !object.parent_->removing_)
        DetachFromContainer(object);
    else if (!object.parent_)
        DetachFromContainer(object);
}

void EngineInternals::RemoveRoots(Scene& scene) {
    while (!scene.roots_.empty())
        RemoveObject(*scene.roots_.items().back());
}

void EngineInternals::MarkForDestroy(Object& object) {
    object.marked_ = true;
    Engine::Current().destroyQueue_.push_back(object.shared_from_this());
}

void EngineInternals::BeginConstruction() {
    ++Engine::Current().constructionDepth_;
}

void EngineInternals::EndConstruction() {
    --Engine::Current().constructionDepth_;
}

bool EngineInternals::constructing() {
    return Engine::Current().constructionDepth_ > 0;
}

namespace kept {

namespace {

struct Noted {
    // The engine the roots belong to: a test that ends with a scope open leaves nothing to the next.
    const Engine* engine = nullptr;
    std::vector<std::weak_ptr<GameObject>> roots;
};

Noted& noted() {
    static Noted list;
    return list;
}

} // namespace

void Note(GameObject& root) {
    if (!EngineInternals::constructing())
        return;
    Noted& list = noted();
    if (list.engine != &Engine::Current()) {
        list.engine = &Engine::Current();
        list.roots.clear();
    }
    list.roots.push_back(KeepAlive(&root));
}

void WakeNoted() {
    Noted& list = noted();
    if (EngineInternals::constructing() || list.roots.empty() || list.engine != &Engine::Current())
        return;
    std::vector<std::weak_ptr<GameObject>> roots;
    roots.swap(list.roots);
    for (const auto& weak : roots)
        if (std::shared_ptr<GameObject> root = weak.lock(); root && !root->removed())
            EngineInternals::Wake(*root);
}

} // namespace kept

} // namespace engine
