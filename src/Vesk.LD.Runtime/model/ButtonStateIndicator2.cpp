/*
 * Runs the same press and bounce for either state change.
 */
#include "Vesk.LD.Runtime/model/ButtonStateIndicator2.h"

#include "DrumelRunTime/GameUtil.h"

void ButtonStateIndicator2::Activate() {
    GameUtil::Run(PressAndBounce());
}

void ButtonStateIndicator2::DeActivate() {
    GameUtil::Run(PressAndBounce());
}

engine::Task<void> ButtonStateIndicator2::PressAndBounce() {
    // A missing marker gives no tween and so no wait for it. With both markers a run takes 0.2 +
    // 0.2 + 1 = 1.4 seconds.
    if (TweenTo(stateOn.Get(), tweenTime, easeType, 0))
        co_await GameUtil::TaskDelay(this, tweenTime);
    co_await GameUtil::TaskDelay(this, waitTime, destroyToken());
    if (TweenTo(stateOff.Get(), tweenOutTime, recoverEaseType, kBounceOvershoot))
        co_await GameUtil::TaskDelay(this, tweenOutTime);
}
