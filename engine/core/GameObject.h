#pragma once
// An object in a scene: a name, tag, layer, active flag, a transform, components in the order they
// were added, and owned children.

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectList.h"
#include "engine/core/ObjectStorage.h"

#include <algorithm>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

class Scene;
class Transform;

// A class may declare `static constexpr int ExecutionOrder = N;` to run its callbacks before or
// after other classes (default 0; 99999999 runs last).
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::ExecutionOrder; })
        return T::ExecutionOrder;
    else
        return 0;
}

enum CallbackBits : uint8_t { kFixedUpdateBit = 1, kUpdateBit = 2, kLateUpdateBit = 4 };

template <class T>
constexpr uint8_t CallbackMaskOf() {
    uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kFixedUpdateBit;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        mask |= kUpdateBit;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        mask |= kLateUpdateBit;
    return mask;
}

class GameObject final : public Object {
public:
    // Makes a root in the active scene (or the scene being built), or a child of `parent`.
    static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
    ~GameObject() override;

    bool CompareTag(std::string_view value) const { return tag == value; }

    int layer() const { return layer_; }
    // 0..31; anything else is refused with one error.
    void SetLayer(int value);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !removed(); }
    void SetActive(bool value);

    Transform* transform() const;
    Scene* scene() const;

    template <class T, class... Args>
    requires std::derived_from<T, Component> T* AddComponent(Args&&... args) {
        CheckAlive();
        auto component = std::allocate_shared<T>(ObjectAllocator<T>(), std::forward<Args>(args)...);
        T* raw = component.get();
        raw->skippedRemoval_ = Component::SkippedRemovalCallbacksOf<T>();
        raw->typeRecord_ = &typeRecordOf<T>;
        if constexpr (requires { T::kWatchesStructure; })
            watchesStructure_ = true;
        Attach(std::move(component), ExecutionOrderOf<T>(), CallbackMaskOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        CheckAlive();
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->removed())
                return match;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        CheckAlive();
        std::vector<T*> result;
        for (const auto& component : components_)
            if (auto* match = dynamic_cast<T*>(component.get()); match && !component->removed())
                result.push_back(match);
        return result;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        CheckAlive();
        for (const GameObject* object = this; object; object = object->parent_)
            if (includeInactive || object->activeInHierarchy())
                if (T* match = object->GetComponent<T>())
                    return match;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        CheckAlive();
        T* found = nullptr;
        VisitPreOrder(includeInactive, [&](const GameObject& object) {
            if (!found)
                found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        CheckAlive();
        std::vector<T*> result;
        VisitPreOrder(includeInactive, [&](const GameObject& object) {
            for (T* match : object.GetComponents<T>())
                result.push_back(match);
            return true;
        });
        return result;
    }

    // Marks the object for the removal observers registered with these watches (Engine::NewRemovalWatch).
    void WatchRemoval(uint8_t watch) const { removalWatch_ |= watch; }
    uint8_t removalWatch() const { return removalWatch_; }

    const ComponentList& components() const { return components_; }
    const ObjectList::Items& children() const { return children_.items(); }
    GameObject* parentObject() const { return parent_; }

    // Grows whenever an object gains or loses a component, is made or removed, or changes parent, in
    // a tree that holds a component whose class declares `kWatchesStructure` (the UI's rects and
    // canvases), so caches of hierarchy look-ups (a rect's parent rect and canvas) are checked with
    // one compare. Those caches are its only readers: a change among world objects alone, such as a
    // level's units made a few per frame, leaves it as it is instead of making every rect look again.
    static uint64_t structureVersion() { return structureChanges_; }
    // A change at the object (its components, its being made or removed): counted when it or an
    // ancestor watches the structure.
    static void NoteStructureChange(const GameObject& object) {
        if (object.WatchedHere())
            ++structureChanges_;
    }
    // The object or one of its ancestors watches the structure.
    bool WatchedHere() const {
        for (const GameObject* walk = this; walk; walk = walk->parent_)
            if (walk->watchesStructure_)
                return true;
        return false;
    }
    // The object or one of its descendants watches the structure.
    bool WatchedBelow() const {
        return !VisitPreOrder(true, [](const GameObject& object) { return !object.watchesStructure_; });
    }

    // The first active object of that name in any loaded scene or the holder.
    static GameObject* Find(std::string_view name);

    // Every live component of type T in every loaded scene and the holder, in creation order. The
    // engine keeps the live instances of each type searched for from the first search on, so a search
    // costs what it finds (inactive ones included), not a pass over every component.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> result;
        VisitObjectsOfType(typeid(T), &IsOfType<T>, includeInactive, [&](Component* component) {
            result.push_back(dynamic_cast<T*>(component));
            return true;
        });
        return result;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        VisitObjectsOfType(typeid(T), &IsOfType<T>, includeInactive, [&](Component* component) {
            found = dynamic_cast<T*>(component);
            return false;
        });
        return found;
    }

    // Walks this object and its descendants depth-first; the visitor returns false to stop.
    template <class F>
    bool VisitPreOrder(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy())
            return true;
        if (!visit(*this))
            return false;
        for (const auto& child : children_.items())
            if (!child->VisitPreOrder(includeInactive, visit))
                return false;
        return true;
    }

    // Public for allocate_shared only: use Create.
    explicit GameObject(std::string objectName);

private:
    friend class Transform;
    friend class Component;
    friend class Object;
    friend class Scene;
    friend class SceneManager;
    friend class EngineInternals;
    friend class Engine;
    friend class ComponentRegistry;

    void Attach(std::shared_ptr<Component> component, int order, uint8_t mask);
    using TypeTest = bool (*)(const Component*);
    template <class T>
    static bool IsOfType(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
    template <class T>
    static inline ComponentTypeRecord typeRecordOf{};
    // The live components of the type (told by `test`) in every scene and the holder, in creation
    // order, until the visitor returns false.
    static void VisitObjectsOfType(std::type_index type, TypeTest test, bool includeInactive,
                                   const std::function<bool(Component*)>& visit);

    static inline uint64_t structureChanges_ = 1;
    static void NoteStructureChange() { ++structureChanges_; }
    // The fields removal reads come first, in this order, so that with the base's flags they share
    // the object's second and third cache lines: removing a level's objects then misses on two lines
    // of each instead of three. The tag, the scene and the static flag, which removal does not read,
    // come last.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool removing_ = false;
    // Bookkeeping of the facilities that know the object, not its state: set through const access.
    mutable uint8_t removalWatch_ = 0;
    GameObject* parent_ = nullptr;
    Transform* transform_ = nullptr;
    ComponentList components_;
    ObjectList children_;
    Scene* scene_ = nullptr;
    // Once it held a component that watches the structure; never cleared, which only costs a count.
    bool watchesStructure_ = false;

public:
    std::string tag = "Untagged";
    // Marks an object that never moves; nothing in the engine acts on it yet.
    bool isStatic = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject()->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject()->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject()->GetComponentsInChildren<T>(includeInactive);
}

// A 32-bit set of layers.
struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    static constexpr LayerMask Of(int layer) {
        return LayerMask(layer >= 0 && layer < 32 ? 1u << layer : 0u);
    }
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    // The names are the 2D physics settings' layer table (engine/physics2d/PhysicsLayers.h holds
    // them as constants). -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or one outside 0..31.
    static std::string LayerToName(int layer);
    // Each unknown name logs one error naming it and adds no bit.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static LayerMask GetMask(std::span<const std::string> names);
    constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
    constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace engine
