#pragma once
// A behaviour of which the first copy is kept across scene loads; later copies remove their object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace engine::platformer {

template <class T>
class PersistentSingleton : public Behaviour {
public:
    static bool HasInstance() { return instance_.Get() != nullptr; }
    static T* Instance() { return instance_.Get(); }

    void Awake() override { InitializeSingleton(); }

protected:
    // True when this copy became the kept instance.
    virtual bool InitializeSingleton() {
        if (instance_.Get() && instance_.Get() != static_cast<T*>(this)) {
            Object::Destroy(gameObject());
            return false;
        }
        instance_ = Ref<T>(static_cast<T*>(this));
        GameObject* root = gameObject();
        while (root->transform()->parent())
            root = root->transform()->parent()->gameObject();
        SceneManager::MarkPersistent(root);
        return true;
    }

    void OnRemoved() override {
        if (instance_.Identity() == static_cast<T*>(this))
            instance_ = Ref<T>();
    }

private:
    static inline Ref<T> instance_;
};

} // namespace engine::platformer
