/*
 * Builds game objects with their transform, places them in a parent or a scene, and enters added
 * components in the engine's lists and type registry. The parent's child list or the scene's root
 * list owns each object, so callers hold plain pointers. Switching an object on or off and
 * attaching a component both end in the refresh routines of EngineInternals, which decide whether
 * callbacks run. Look-ups by name walk the scene trees, while look-ups by type go through the
 * registry.
 */
#include "engine/core/GameObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace engine {

GameObject::GameObject(std::string objectName) : Object(std::move(objectName), Kind::GameObject) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto object = std::allocate_shared<GameObject>(ObjectAllocator<GameObject>(), std::move(name));
    GameObject* raw = object.get();
    // The transform exists before anything else so that components can rely on it in Awake.
    auto transform = std::allocate_shared<Transform>(ObjectAllocator<Transform>());
    // These fields are set by hand because the transform bypasses Attach. With both flags already
    // true, RefreshComponent finds nothing to wake or enable on an active object.
    transform->gameObject_ = raw;
    transform->awoken_ = true;
    transform->enabledState_ = true;
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));

    // A removed parent counts as none, so the new object becomes a root.
    if (parent && !parent->removed()) {
        GameObject* parentObject = parent->gameObject();
        raw->parent_ = parentObject;
        raw->scene_ = parentObject->scene_;
        // Under an inactive parent the child starts inactive in the hierarchy, though its own
        // activeSelf_ stays true.
        raw->activeInHierarchy_ = parentObject->activeInHierarchy();
        parentObject->children_.push_back(std::move(object));
    } else {
        Engine& engine = Engine::Current();
        Scene* scene = engine.buildingScene_ ? engine.buildingScene_ : SceneManager::GetActiveScene();
        if (!scene) {
            // Code that makes objects before any scene is loaded gets an untitled scene, as in an editor.
            scene = SceneManager::CreateScene("Untitled");
        }
        EngineInternals::AttachRoot(std::move(object), *scene);
    }
    return raw;
}

void GameObject::SetLayer(int value) {
    CheckAlive();
    if (value < 0 || value > 31) {
        Log::Error("A game object's layer must be 0..31, not {} (\"{}\")", value, name);
        return;
    }
    layer_ = value;
}

void GameObject::SetActive(bool value) {
    CheckAlive();
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    bool parentActive = parent_ ? parent_->activeInHierarchy() : true;
    // Flags settle over the whole subtree before any callback runs, so callbacks see the final
    // state. Under an inactive parent, SetActive(true) still yields false here and wakes nothing.
    EngineInternals::RecomputeActive(*this, parentActive);
    EngineInternals::RefreshHierarchy(*this);
}

Transform* GameObject::transform() const {
    CheckAlive();
    return transform_;
}

Scene* GameObject::scene() const {
    CheckAlive();
    return scene_;
}

void GameObject::Attach(std::shared_ptr<Component> component, int order, uint8_t mask) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->executionOrder_ = order;
    raw->callbackMask_ = mask;
    raw->name = name;
    components_.push_back(std::move(component));
    NoteStructureChange(*this);
    Engine& engine = Engine::Current();
    engine.allList_.Add(raw);
    engine.registry_->Added(*raw);
    // A class overriding Update and LateUpdate has mask 2 | 4 = 6 and joins two lists; Unregister
    // reads the stored mask to leave the same ones.
    if (mask & kFixedUpdateBit)
        engine.fixedList_.Add(raw);
    if (mask & kUpdateBit)
        engine.updateList_.Add(raw);
    if (mask & kLateUpdateBit)
        engine.lateList_.Add(raw);
    // On an active object, Awake and OnEnable run before AddComponent returns. Otherwise waking
    // waits for a later refresh.
    if (!EngineInternals::constructing() && (!scene_ || scene_->isLoaded()))
        EngineInternals::RefreshComponent(*raw);
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    auto visitScene = [&](Scene* scene) {
        for (auto& root : scene->roots_.items()) {
            // Passing false skips inactive objects along with everything below them.
            root->VisitPreOrder(false, [&](const GameObject& object) {
                if (object.name == name)
                    found = const_cast<GameObject*>(&object);
                return found == nullptr;
            });
            if (found)
                return;
        }
    };
    for (int i = 0; i < SceneManager::sceneCount() && !found; ++i)
        visitScene(SceneManager::GetSceneAt(i));
    if (!found && SceneManager::holder())
        visitScene(SceneManager::holder());
    return found;
}

void GameObject::VisitObjectsOfType(std::type_index type, TypeTest test, bool includeInactive,
                                    const std::function<bool(Component*)>& visit) {
    Engine& engine = Engine::Current();
    engine.registry_->Visit(type, test, includeInactive, visit, engine.allList_);
}

} // namespace engine
