/*
 * Runs one local-position shake tween per chosen axis and a timer beside them. Shake ends the
 * earlier run, recounts the axes and starts them in x, y, z order. Each start reads `idx` for its
 * delay and then raises it, so UpdateAxisAndIndex has to run before the first axis.
 */
#include "DrumelRunTime/Vibrator.h"

#include "tween/TweenExt.h"

#include "engine/core/Transform.h"

void Vibrator::Shake() {
    Cancel();
    UpdateAxisAndIndex();
    // The stagger divides by the axis count: with none there is nothing to shake.
    if (axisCount == 0)
        return;
    if (_x)
        ShakeX();
    if (_y)
        ShakeY();
    if (_z)
        ShakeZ();
    UpdateCallback();
}

void Vibrator::Cancel() {
    shakeTweenX.SkipToEnd();
    shakeTweenY.SkipToEnd();
    shakeTweenZ.SkipToEnd();
    callbackTween.Cancel();
}

void Vibrator::UpdateAxisAndIndex() {
    idx = 0;
    axisCount = int(_x) + int(_y) + int(_z);
}

float Vibrator::newDelay() const {
    // With x and z chosen and an interval of 0.06 the delays are 0 and 0.03.
    return axisCount > 0 ? shakeInterval * float(idx) / float(axisCount) : 0.0f;
}

void Vibrator::ShakeX() {
    ShakeAxis(0, shakeTweenX);
}

void Vibrator::ShakeY() {
    ShakeAxis(1, shakeTweenY);
}

void Vibrator::ShakeZ() {
    ShakeAxis(2, shakeTweenZ);
}

void Vibrator::ShakeAxis(int axis, TweenID& handle) {
    engine::Transform* moved = transform();
    engine::Tween& tween = axis == 0   ? TweenExt::TweenLocalPosByX(moved, shakeAmount, shakeInterval)
                           : axis == 1 ? TweenExt::TweenLocalPosByY(moved, shakeAmount, shakeInterval)
                                       : TweenExt::TweenLocalPosByZ(moved, shakeAmount, shakeInterval);
    tween.SetEase(engine::Easing::Shake).SetRepeat(repeatTimes).SetDelay(newDelay());
    if (ignoreTimescale)
        tween.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, handle);
    ++idx;
}

void Vibrator::UpdateCallback() {
    // After Shake has started its axes, `idx` equals the axis count, so newDelay gives one whole
    // interval: 0.06 × 4 + 0.06 = 0.30 with the defaults.
    engine::Tween& tween = TweenExt::After(this, shakeInterval * float(repeatTimes) + newDelay(), [] {});
    if (ignoreTimescale)
        tween.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, callbackTween);
}
