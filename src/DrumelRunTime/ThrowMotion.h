#pragma once
// A one-shot ballistic throw of the object to a landing point relative to where it stands.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

class ThrowMotion : public engine::Behaviour {
public:
    static constexpr const char* FullName = "ThrowMotion";

    engine::Vector3 offset;
    engine::Easing tweenType = engine::Easing::Linear;
    float timeToHeight = 0.3f;
    float height = 3.0f;
    TweenID mainTween;

    float dropMaxDistance() const { return offset.y; }

    // A landing above the peak raises the peak to the landing height, so the arc still ends there.
    void Play();
    // The object stays where it is.
    void Cancel() { mainTween.Cancel(); }
};
