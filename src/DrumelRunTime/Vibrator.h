#pragma once
// Shakes its own object's local position on the chosen axes, staggered so that the axes do not move
// in step (on-screen hit, break and warning feedback).

#include "tween/TweenID.h"

#include "engine/core/Component.h"

class Vibrator : public engine::Behaviour {
public:
    static constexpr const char* FullName = "Vibrator";

    float shakeAmount = 0.2f;
    float shakeInterval = 0.06f;
    int repeatTimes = 4;
    bool ignoreTimescale = true;
    bool _x = false;
    bool _y = false;
    bool _z = false;

    TweenID shakeTweenX;
    TweenID shakeTweenY;
    TweenID shakeTweenZ;
    TweenID callbackTween;
    int idx = 0;
    int axisCount = 0;

    // A running shake first snaps to its end. With no axis chosen it only cancels.
    void Shake();
    // Puts the object back at its rest offset.
    void Cancel();

    void UpdateAxisAndIndex();
    void ShakeX();
    void ShakeY();
    void ShakeZ();
    float newDelay() const;
    void UpdateCallback();

private:
    void ShakeAxis(int axis, TweenID& handle);
};
