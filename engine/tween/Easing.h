#pragma once
// The named ease curves of the tween engine: closed forms over t in 0..1, exactly 0 at 0 and (but
// for Punch and Shake, which come back to rest) exactly 1 at 1.

#include <cstdint>

namespace engine {

enum class Easing : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBounce,
    OutBounce,
    InOutBounce,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    Spring,
    Punch,
    Shake,
    // Set by giving a tween an AnimationCurve; Ease() answers t for it.
    AnimationCurve,
};

// The eased value at t (clamped to 0..1). Overshoot scales Back's swing and is Elastic's amplitude
// (at least 1).
float Ease(Easing easing, float t, float overshoot = 1.0f);

} // namespace engine
