/*
 * Raises `inCD` and lets a tween lower it after `duration`; Cancel is both the tween's end and the
 * early stop.
 */
#include "DrumelRunTime/CoolDown.h"

#include "tween/TweenExt.h"

void CoolDown::ResetCD() {
    inCD = true;
    engine::Tween& tween = TweenExt::After(this, duration, [this] { Cancel(); });
    if (unscaleTime)
        tween.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, cdTween);
}

void CoolDown::Cancel() {
    cdTween.Cancel();
    inCD = false;
}
