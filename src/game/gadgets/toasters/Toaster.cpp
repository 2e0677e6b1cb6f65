/*
 * Catches a toast that touches the trigger, plays a timed show and launches it along the toaster's
 * up axis. OnTriggerEnter2D filters the contact, OnToastEnter clears what is left of the last
 * show, and EnterSequence runs the rest as a coroutine. isWorking blocks further toasts from the
 * catch to the end of the tail delay. CancelSequence can end the show at any stage through the
 * token and the two tween ids.
 */
#include "game/gadgets/toasters/Toaster.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "tween/TweenExt.h"

void Toaster::Start() {
    if (engine::Transform* visual = toasterVisual.Get()) {
        visualRotation = visual->localEulerAngles();
        visualStretch.BindTo(visual);
    }
}

void Toaster::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed())
        return;
    auto* toast = other.gameObject()->GetComponent<PlayerToast>();
    if (toast && !toast->IsImmutable)
        OnToastEnter(toast);
}

void Toaster::OnToastEnter(PlayerToast* toast) {
    if (isWorking || !toast)
        return;
    // The closing spin lasts 0.5 s but isWorking clears after 0.3 s, so a toast may arrive while
    // it still runs. The old tweens are stopped here before the new show begins.
    CancelSequence();
    GameUtil::Run(EnterSequence(engine::Ref<PlayerToast>(toast)));
}

void Toaster::CancelSequence() {
    GameUtil::CancelToken(this, launchToken);
    stretchTween.Cancel();
    spinTween.Cancel();
    // The pose is restored after the tweens are cancelled, as a running tween could overwrite it.
    visualStretch.Reset();
    if (engine::Transform* visual = toasterVisual.Get())
        visual->SetLocalEulerAngles(visualRotation);
    isWorking = false;
}

engine::Tween& Toaster::StretchRecover() {
    return LauncherShow::StretchRecover(visualStretch, stretchTween, tweenTime);
}

engine::Tween& Toaster::StretchDown() {
    return TweenExt::setTweenId(
        visualStretch.TweenToXY(LauncherShow::kStretch).SetTime(tweenTime).SetEase(engine::Easing::InOutSine),
        stretchTween);
}

engine::Tween& Toaster::PreLaunchSpin() {
    engine::Transform* visual = toasterVisual.Get();
    if (!visual)
        return ScaleUtil::NoTween();
    return TweenExt::setTweenId(GameUtil::SpinY(visual, 2).SetTime(tweenTime).SetEase(engine::Easing::InSine),
                                spinTween);
}

engine::Tween& Toaster::PostLaunchSpin() {
    engine::Transform* visual = toasterVisual.Get();
    if (!visual)
        return ScaleUtil::NoTween();
    return TweenExt::setTweenId(
        GameUtil::SpinY(visual, 2).SetTime(tweenTime).SetEase(engine::Easing::OutSine), spinTween);
}

engine::Task<void> Toaster::EnterSequence(engine::Ref<PlayerToast> held) {
    PlayerToast* toast = held.Get();
    // A toast without the speed launch is turned away before it is frozen, since nothing here
    // could fire it.
    if (!toast || !LauncherShow::SpeedLaunch(*toast))
        co_return;
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    isWorking = true;
    toast->Freeze();
    toast->ResetAnimation();
    LauncherShow::HoldOn(*toast, breadAnchor.Get());
    GameUtil::PlaySFX(inSFX);
    if (engine::Transform* visual = toasterVisual.Get())
        ScaleUtil::StretchToXY(visual, LauncherShow::kStretch);
    co_await LauncherShow::Await(StretchRecover(), token);
    // Calling PreLaunchSpin starts the spin before StretchDown is called, so both run side by side
    // and are awaited together.
    const float spin = LauncherShow::Length(PreLaunchSpin());
    co_await LauncherShow::AwaitBoth(spin, LauncherShow::Length(StretchDown()), token);

    // The toast may have gone during the waits, so the reference is read again. Without a toast
    // the sound and the closing show still play.
    toast = held.Get();
    if (toast) {
        toast->RestoreTransform();
        toast->ShowUpPos(transform()->position());
        toast->UnFreeze();
        if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast)) {
            // A toaster turned 90° to the left has the up axis (-1, 0), so a force of 100 launches
            // at (-100, 0).
            const engine::Vector3 up = transform()->up();
            launch->Launch(engine::Vector2(up.x, up.y) * launchForce, nullptr);
        }
    }
    GameUtil::PlaySFX(outSFX);
    StretchRecover();
    PostLaunchSpin();
    // The closing tweens are not awaited; this fixed delay decides when the next toast can be
    // caught.
    co_await GameUtil::TaskDelay(kTailSeconds, token);
    isWorking = false;
}
