#pragma once
// A pitch that climbs with each play while plays come quickly one after another, and falls back to
// the lowest pitch after a spell of quiet.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class RisingPitch : public engine::Behaviour {
public:
    static constexpr const char* FullName = "RisingPitch";

    engine::Vector2 pitchRange{1.0f, 2.0f};
    float increasement = 0.1f;
    float resetDelay = 1.0f;
    float pitch = 1.0f;
    TweenID pitchRecoverTween;

    void Start() override;

    // The pitch to use now; the next play gets a higher one.
    float newPitch() { return NewPitch(); }
    float NewPitch();
    void IncreasePitch();
    void ResetPitch();
    // Pushes the fall-back `resetDelay` unscaled seconds out.
    void ResetCoolDown();
};
