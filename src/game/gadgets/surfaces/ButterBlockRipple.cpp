/*
 * Animates a ripple deformer's amplitude, speed and frequency by tweens that write into it on
 * every update. Both ripples set their starting speed at once and leave the rest to TweenParam,
 * sharing one speed handle; without a live deformer they do nothing.
 */
#include "game/gadgets/surfaces/ButterBlockRipple.h"

#include "engine/render/Deformer.h"
#include "tween/TweenExt.h"

void ButterBlockRipple::TweenParam(float engine::RippleDeformer::*param, float from, float to, float time,
                                   engine::Easing ease, TweenID& handle) {
    // The callback keeps a Ref and looks the deformer up on each update, so a tween that outlives
    // it writes nothing.
    engine::Ref<engine::RippleDeformer> deformer = rippleDeformer;
    TweenExt::setTweenId(TweenExt::Tween(this, from, to)
                             .SetTime(time)
                             .SetEase(ease)
                             .SetOnUpdate([deformer, param](float value) {
                                 if (engine::RippleDeformer* live = deformer.Get())
                                     live->*param = value;
                             }),
                         handle);
}

void ButterBlockRipple::PunchRipple() {
    engine::RippleDeformer* deformer = rippleDeformer.Get();
    if (!deformer)
        return;
    // With the defaults, amplitude falls from 0.5 to 0.1, speed from 4 to 0 and frequency from 3
    // to 1.2.
    deformer->Amplitude = rippleAmplitudeStart;
    deformer->Speed = punchRippleSpeedStart;
    TweenParam(&engine::RippleDeformer::Amplitude, rippleAmplitudeStart, rippleAmplitudeEnd, punchDuration,
               amplitudeEaseType, amplitudeTween);
    TweenParam(&engine::RippleDeformer::Speed, punchRippleSpeedStart, 0, punchDuration, speedEaseType,
               speedTween);
    TweenParam(&engine::RippleDeformer::Frequency, rippleFrequenceStart, rippleFrequenceEnd, punchDuration,
               amplitudeEaseType, rippleFrequenceTween);
}

void ButterBlockRipple::TouchRipple() {
    engine::RippleDeformer* deformer = rippleDeformer.Get();
    if (!deformer)
        return;
    // Amplitude and frequency stay as they are, so a touch during a punch changes only the speed.
    deformer->Speed = touchRippleSpeedStart;
    TweenParam(&engine::RippleDeformer::Speed, touchRippleSpeedStart, 0, touchDuration, speedEaseType,
               speedTween);
}
