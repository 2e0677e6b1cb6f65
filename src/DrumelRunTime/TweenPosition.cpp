/*
 * Starts a relative move, keeps its handle in moveTween and optionally makes it ping-pong. The
 * earlier move must be finished before GetTween builds the next one, which counts from where the
 * object then stands.
 */
#include "DrumelRunTime/TweenPosition.h"

#include "tween/TweenExt.h"

void TweenPosition::Play() {
    moveTween.SkipToEnd();
    engine::Tween& tween = TweenExt::setTweenId(GetTween(), moveTween);
    if (loop)
        tween.SetLoopPingPong(loopPingPong);
}

engine::Tween& TweenPosition::GetTween() {
    engine::Tween& tween = local ? TweenExt::TweenLocalPosBy(transform(), offset, time)
                                 : TweenExt::TweenPosBy(transform(), offset, time);
    return tween.SetEase(tweenType);
}

void TweenPosition::CancelLoop() {
    if (engine::Tween* running = moveTween.tween())
        running->SetLoopCount(1);
}
