#pragma once
// Spins its own object a number of whole turns about an axis when it starts or when told to.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

#include <cstdint>

class TweenRotation : public engine::Behaviour {
public:
    static constexpr const char* FullName = "TweenRotation";

    enum class LoopType : uint8_t { NONE = 0, Repeat = 1, PingPong = 2 };

    engine::Vector3 axis;
    float amount = 1.0f;
    float time = 1.0f;
    engine::Easing easeType = engine::Easing::Linear;
    LoopType loopType = LoopType::NONE;
    int loop = -1;
    TweenID spinTween;

    void Start() override { Play(); }

    // The axis is normalised and stored back; an axis too short to have a direction spins nothing
    // (a turn about a zero axis would shrink the object instead).
    void Play();

    static constexpr float kMinAxisLength = 0.00001f;
};
