#pragma once
// A behaviour that is the one instance of its class in the running scenes: Awake calls the virtual
// `InitializeSingleton`, which registers the component as the instance; `Exists()` and `Instance()`
// answer; the instance clears when it is removed.

#include "engine/core/Component.h"

namespace engine {

template <class T>
class SceneSingleton : public Behaviour {
public:
    static bool Exists() { return instance_.Get() != nullptr; }
    // The registered instance, or null.
    static T* Instance() { return instance_.Get(); }

    void Awake() override { InitializeSingleton(); }

protected:
    virtual void InitializeSingleton() { instance_ = Ref<T>(static_cast<T*>(this)); }

    void OnRemoved() override {
        if (instance_.Identity() == static_cast<T*>(this))
            instance_ = Ref<T>();
    }

private:
    static inline Ref<T> instance_;
};

} // namespace engine
