#pragma once
// Moves its own object by an offset when it starts or when told to, optionally there and back.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

class TweenPosition : public engine::Behaviour {
public:
    static constexpr const char* FullName = "TweenPosition";

    engine::Vector3 offset{0.0f, 1.0f, 0.0f};
    float time = 1.0f;
    bool local = false;
    engine::Easing tweenType = engine::Easing::Linear;
    bool loop = false;
    int loopPingPong = 0;
    TweenID moveTween;

    void Start() override { Play(); }

    // Finishes the previous move first, so offsets never pile up half-done.
    void Play();
    // Skips the running move to its end.
    void Reset() { moveTween.SkipToEnd(); }
    // A new relative move by the offset, not yet bound to the handle.
    engine::Tween& GetTween();
    void Cancel() { moveTween.Cancel(); }
    // The running move ends after its current leg.
    void CancelLoop();
};
