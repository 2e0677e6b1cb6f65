#pragma once
// Blinks one visual property on and off a set number of times, ending in the look it started with
// (damage blinks). Subclasses say what the on and off looks are.

#include "tween/TweenID.h"

#include "engine/core/Component.h"

#include <functional>

class Flicker : public engine::Behaviour {
public:
    static constexpr const char* FullName = "Flicker";

    float duration = 0.1f;
    int times = 2;
    bool resetWhenStart = false;
    bool ignoreTimeScale = false;
    std::function<void()> callback;
    bool stateOn = false;
    TweenID flickerTween;
    TweenID delayTween;

    int flickerTimes() const { return 2 * times - 1; }
    float flickerDuration() const { return duration * float(2 * times - 1); }

    virtual void StoreState() {}
    virtual void UpdateState() {}

    // Dropped while a blink runs, unless `resetWhenStart`.
    void Blink();
    // Back to the off look at once; calls `callback` even when no blink ran.
    void Reset();
    void CallOnComplete();
    // The end call runs on the toggles' time base, so an unscaled blink also ends while time stands.
    void StartFlickerTween();
    void Flip();

    void Start() override;
};
