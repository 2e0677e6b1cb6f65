#pragma once
// The one way the property adapters start their tweens: a value tween from a start to a target whose
// update writes into one property of a target, in one of three kinds (toolkit, library, holder).

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenEngine.h"

#include <memory>
#include <type_traits>
#include <utility>

enum class TweenAdapterKind {
    // 0.5 s, on the target's object: it ends silently with that object.
    Toolkit,
    // 1 s, on the target's object.
    Library,
    // 1 s, on the shared holder: it outlives whoever started it.
    Holder,
};

class TweenAdapter {
public:
    TweenAdapter() = delete;

    // The update re-checks the target through a Ref, so a target removed on its own (its object
    // still there) is never written.
    template <class Target, class Value, class Write>
    static engine::Tween& Start(Target* target, Value from, Value to, TweenAdapterKind kind, Write write) {
        engine::Tween& tween = Make(target ? target->gameObject() : nullptr, from, to, kind);
        return OnUpdate<Value>(tween, [ref = engine::Ref<Target>(target), write](Value value) {
            if (Target* live = ref.Get())
                write(*live, value);
        });
    }

    // A data member of the target, from its value now or from a given start.
    template <class Target, class Owner, class Value>
    static engine::Tween& Member(Target* target, Value Owner::*field, Value to, TweenAdapterKind kind) {
        return Member(target, field, target->*field, to, kind);
    }
    template <class Target, class Owner, class Value>
    static engine::Tween& Member(Target* target, Value Owner::*field, Value from, Value to,
                                 TweenAdapterKind kind) {
        return Start(target, from, to, kind, [field](Target& live, Value value) { live.*field = value; });
    }

    // Holder tweens on a material own it, so an instance its renderer let go of stays valid to the end.
    template <class Value, class Write>
    static engine::Tween& Start(std::shared_ptr<engine::Material> material, Value from, Value to,
                                Write write) {
        engine::Tween& tween = Make(nullptr, from, to, TweenAdapterKind::Holder);
        return OnUpdate<Value>(tween, [material = std::move(material), write](Value value) {
            if (material)
                write(*material, value);
        });
    }

    // The plain value tween of a kind, with no update.
    template <class Value>
    static engine::Tween& Make(engine::GameObject* object, Value from, Value to, TweenAdapterKind kind) {
        // The engine's value tweens are 1 s and fall back to the holder for a null object.
        switch (kind) {
        case TweenAdapterKind::Toolkit:
            return TweenExt::Tween(object, from, to);
        case TweenAdapterKind::Library:
            return engine::TweenEngine::Get().Value(object, from, to);
        case TweenAdapterKind::Holder:
            break;
        }
        return engine::TweenEngine::Get().Value(nullptr, from, to);
    }

private:
    template <class Value, class Callback>
    static engine::Tween& OnUpdate(engine::Tween& tween, Callback callback) {
        if constexpr (std::is_same_v<Value, float>)
            return tween.SetOnUpdate(engine::TweenCallback<void(float)>(std::move(callback)));
        else if constexpr (std::is_same_v<Value, engine::Vector2>)
            return tween.SetOnUpdateVector2(std::move(callback));
        else if constexpr (std::is_same_v<Value, engine::Vector3>)
            return tween.SetOnUpdateVector3(
                engine::TweenCallback<void(engine::Vector3)>(std::move(callback)));
        else
            return tween.SetOnUpdateColor(std::move(callback));
    }
};
