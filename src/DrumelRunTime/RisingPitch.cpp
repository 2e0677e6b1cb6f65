/*
 * Hands out a pitch that steps up per call and starts a delayed reset each time, so only a pause
 * brings it back to pitchRange.x.
 */
#include "DrumelRunTime/RisingPitch.h"

#include "tween/TweenExt.h"

#include <algorithm>

void RisingPitch::Start() {
    pitch = pitchRange.x;
}

// Returns the value from before the step: with range 1 to 2 and step 0.1, calls give 1.0, then
// 1.1.
float RisingPitch::NewPitch() {
    const float current = pitch;
    ResetCoolDown();
    IncreasePitch();
    return current;
}

void RisingPitch::IncreasePitch() {
    // A range set the wrong way round still clamps (std::clamp with lo > hi is undefined).
    const float low = std::min(pitchRange.x, pitchRange.y);
    const float high = std::max(pitchRange.x, pitchRange.y);
    pitch = std::clamp(pitch + increasement, low, high);
}

void RisingPitch::ResetPitch() {
    pitch = pitchRange.x;
}

void RisingPitch::ResetCoolDown() {
    engine::Tween& tween = TweenExt::After(this, resetDelay, [this] { ResetPitch(); });
    // Counts real seconds, so slowed or stopped game time does not hold the reset back.
    tween.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, pitchRecoverTween);
}
