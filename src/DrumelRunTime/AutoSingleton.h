#pragma once
// A component singleton made on first use, on a persistent object of its own named "~" + T::FullName.
// A new one is made once the old one reads as none (after the frame's deferred destruction); only
// instances made here are found, never one placed in a scene by hand.

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/StaticReset.h"

template <class T>
class AutoSingleton : public engine::Behaviour {
public:
    static T* instance() {
        if (!_instance.Get()) {
            static const bool registered = engine::StaticReset::Register([] { _instance = nullptr; });
            (void)registered;
            T* made = GameUtil::NewSingleton<T>();
            _instance = made;
            made->ComponentInit();
        }
        return _instance.Get();
    }

    // Whether a live instance exists, without making one.
    static bool HasInstance() { return _instance.Get() != nullptr; }

    // Set-up of a newly made instance.
    virtual void ComponentInit() {}

private:
    inline static engine::Ref<T> _instance;
};
