#pragma once
// The ripple of a butter block, bound by templates to a bounce or a touch: a punch starts a strong
// fast ripple that calms over 3 s, a touch only stirs the ripple's speed for a second.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

namespace engine {
class RippleDeformer;
}

class ButterBlockRipple : public engine::Behaviour {
public:
    engine::Ref<engine::RippleDeformer> rippleDeformer;
    float punchDuration = 3;
    float touchDuration = 1;
    float rippleAmplitudeStart = 0.5f;
    float rippleFrequenceStart = 3;
    float rippleFrequenceEnd = 1.2f;
    float rippleAmplitudeEnd = 0.1f;
    float punchRippleSpeedStart = 4;
    float touchRippleSpeedStart = 1;
    engine::Easing amplitudeEaseType = engine::Easing::OutQuad;
    engine::Easing speedEaseType = engine::Easing::OutQuad;
    TweenID rippleFrequenceTween;
    TweenID amplitudeTween;
    TweenID speedTween;

    void PunchRipple();
    void TouchRipple();

private:
    // A tween of one deformer parameter from `from` to `to`, kept by `handle`.
    void TweenParam(float engine::RippleDeformer::*param, float from, float to, float time,
                    engine::Easing ease, TweenID& handle);
};
