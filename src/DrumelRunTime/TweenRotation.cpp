/*
 * Normalises the axis, finishes the earlier spin and starts a new one with the configured time,
 * ease and looping. The earlier spin is finished even if the axis is too short for a new one.
 */
#include "DrumelRunTime/TweenRotation.h"

#include "DrumelRunTime/GameUtil.h"
#include "tween/TweenExt.h"

void TweenRotation::Play() {
    const float length = axis.magnitude();
    axis = length > kMinAxisLength ? axis / length : engine::Vector3::zero();
    spinTween.SkipToEnd();
    if (length <= kMinAxisLength)
        return;
    engine::Tween& tween = TweenExt::setTweenId(GameUtil::SpinLocal(transform(), axis, amount), spinTween);
    tween.SetTime(time).SetEase(easeType);
    if (loopType == LoopType::PingPong)
        tween.SetLoopPingPong(loop);
    else if (loopType == LoopType::Repeat)
        tween.SetRepeat(loop);
}
