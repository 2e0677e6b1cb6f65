/*
 * Flips `stateOn` immediately and then on each tick of a repeating tween, while a second tween
 * calls `callback` at the end. With `times` 2 and `duration` 0.1 the flips come at 0, 0.1, 0.2 and
 * 0.3 s, an even number, so the look ends off.
 */
#include "DrumelRunTime/Flicker.h"

#include "tween/TweenExt.h"

void Flicker::Start() {
    StoreState();
}

void Flicker::Blink() {
    // Reset puts the off look back before StartFlickerTween stores it; otherwise a restart in
    // mid-blink would store the on look.
    if (resetWhenStart)
        Reset();
    else if (flickerTween.isTweening())
        return;
    StartFlickerTween();
}

void Flicker::Reset() {
    flickerTween.Cancel();
    delayTween.Cancel();
    stateOn = false;
    UpdateState();
    if (callback)
        callback();
}

void Flicker::CallOnComplete() {
    if (callback)
        callback();
}

void Flicker::StartFlickerTween() {
    StoreState();
    engine::Tween& toggles = TweenExt::Every(this, duration, [this] { Flip(); });
    toggles.SetRepeat(flickerTimes());
    if (ignoreTimeScale)
        toggles.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(toggles, flickerTween);
    Flip();
    engine::Tween& end = TweenExt::After(this, flickerDuration(), [this] { CallOnComplete(); });
    if (ignoreTimeScale)
        end.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(end, delayTween);
}

void Flicker::Flip() {
    stateOn = !stateOn;
    UpdateState();
}
