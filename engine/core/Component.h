#pragma once
// A part attached to a game object. Life-cycle callbacks are public virtuals so that the engine can
// tell at `AddComponent` which per-frame callbacks a class overrides and walk only those.

#include "engine/async/Cancellation.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// What the engine's registry of live instances knows of one class: the searched-for types it is, as
// of the registry's version. One per class, kept by AddComponent, so that adding or removing a
// component finds its types without a look-up by name.
struct ComponentTypeRecord {
    uint64_t version = 0;
    std::vector<uint32_t> types;
};

class Component : public Object {
public:
    // Engine state: each throws MissingReference once the component is removed.
    GameObject* gameObject() const;
    Transform* transform() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // The order of this class's callbacks across classes (lower first).
    int executionOrder() const { return executionOrder_; }
    // True between OnEnable and OnDisable: enabled, active in hierarchy and awake.
    bool isActiveAndEnabled() const { return enabledState_; }
    bool started() const { return started_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() : Object("", Kind::Component) {}
    explicit Component(Kind kind) : Object("", kind) {}
    // Engine-side clean-up after OnDestroy (tokens, registrations); runs even for never-awoken components.
    virtual void OnRemoved() {}
    // Engine-side hooks that run whatever a subclass does with its callbacks: just before Awake, just
    // before OnEnable and just after OnDisable.
    virtual void OnEngineAwake() {}
    virtual void OnEngineEnable() {}
    virtual void OnEngineDisable() {}

    bool enabled_ = true;

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class Object;
    friend class EngineInternals;
    friend class Engine;
    friend class CallbackList;
    friend class ComponentRegistry;

    static constexpr uint32_t kNoSlot = UINT32_MAX;
    // Removal callbacks a class leaves as the base's empty ones: removal skips them, so that removing
    // an object does not load each component's class table for nothing. A component made outside
    // AddComponent has none set and gets every call.
    enum SkipBits : uint8_t {
        kSkipOnDisable = 1,
        kSkipOnEngineDisable = 2,
        kSkipOnDestroy = 4,
        kSkipOnRemoved = 8
    };
    // Inside the class, so that the protected engine hooks can be named; a hook a subclass hides from
    // here counts as overridden.
    template <class T>
    static constexpr uint8_t SkippedRemovalCallbacksOf() {
        using Empty = void (Component::*)();
        uint8_t skip = 0;
        if constexpr (requires { &T::OnDisable; })
            if constexpr (std::is_same_v<decltype(&T::OnDisable), Empty>)
                skip |= kSkipOnDisable;
        if constexpr (requires { &T::OnEngineDisable; })
            if constexpr (std::is_same_v<decltype(&T::OnEngineDisable), Empty>)
                skip |= kSkipOnEngineDisable;
        if constexpr (requires { &T::OnDestroy; })
            if constexpr (std::is_same_v<decltype(&T::OnDestroy), Empty>)
                skip |= kSkipOnDestroy;
        if constexpr (requires { &T::OnRemoved; })
            if constexpr (std::is_same_v<decltype(&T::OnRemoved), Empty>)
                skip |= kSkipOnRemoved;
        return skip;
    }
    GameObject* gameObject_ = nullptr;
    // Its class's record for the registry of live instances; none for a component made outside
    // AddComponent, whose class the registry then looks up.
    ComponentTypeRecord* typeRecord_ = nullptr;
    // Where the component stands in each of the engine's callback lists.
    uint32_t callbackSlots_[4] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    int executionOrder_ = 0;
    uint8_t callbackMask_ = 0;
    uint8_t skippedRemoval_ = 0;
    bool awoken_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    // Set by Behaviour, so that removal needs no type check.
    bool behaviour_ = false;
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // Cancelled when the behaviour is removed; made on first use. Asked of a removed behaviour, it is
    // cancelled already.
    CancellationToken destroyToken() const;

private:
    friend class EngineInternals;
    mutable std::unique_ptr<CancellationTokenSource> destroySource_;
};

} // namespace engine
