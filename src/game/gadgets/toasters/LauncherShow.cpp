/*
 * Stateless helpers that the launch sequences combine: start a recover tween, wait on its length,
 * and pin the toast to an anchor meanwhile.
 */
#include "game/gadgets/toasters/LauncherShow.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "tween/TweenExt.h"
#include "tween/TweenExtSystem.h"

#include <algorithm>

engine::Tween& LauncherShow::StretchRecover(StretchTween& stretch, TweenID& handle, float time) {
    // The tween's id is stored in the caller's handle, so the caller can still reach the tween
    // after the returned reference is gone.
    engine::Tween& tween = stretch.Recover()
                               .SetTime(time)
                               .SetDelay(kRecoverDelay)
                               .SetEase(engine::Easing::OutElastic)
                               .SetOvershoot(kRecoverOvershoot);
    return TweenExt::setTweenId(tween, handle);
}

engine::DelayAwaiter LauncherShow::Await(const engine::Tween& tween, engine::CancellationToken token) {
    return TweenExtSystem::GetUnitTask(tween, token);
}

engine::DelayAwaiter LauncherShow::AwaitBoth(float a, float b, engine::CancellationToken token) {
    // Lengths of 0.3 and 0.5 s wait 0.5 s in one timer.
    return GameUtil::TaskDelay(std::max(a, b), token);
}

void LauncherShow::HoldOn(PlayerToast& toast, engine::Transform* anchor) {
    engine::Transform* body = toast.transform();
    // Parenting comes first, because the zero position and identity rotation below are relative to
    // the new parent.
    body->SetParent(anchor, true);
    body->SetLocalPosition(engine::Vector3::zero());
    body->SetLocalRotation(engine::Quaternion::identity());
}

ToastCharacterSpeedlaunch* LauncherShow::SpeedLaunch(PlayerToast& toast) {
    return toast.FindAbility<ToastCharacterSpeedlaunch>();
}

ZuriInputManager* LauncherShow::InputOf(PlayerToast& toast) {
    // Gives null when the linked manager is of another kind or absent, so callers must check.
    return dynamic_cast<ZuriInputManager*>(toast.LinkedInputManager.Get());
}
