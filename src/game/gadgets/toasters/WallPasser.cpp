/*
 * Takes one toast at a time through two coroutines. OnToastEnter notes the side and starts
 * EnterSequence, which parks the toast, pulls it across and then sets `canInput`. From then on
 * Update watches the buttons and the toast's control and calls InstantLaunch, which cancels the
 * first coroutine and starts Launch. `isWorking` stays true until Launch's tail ends and keeps
 * other toasts out. Both coroutines take their token from `launchToken`, so one cancel reaches
 * whichever is running.
 */
#include "game/gadgets/toasters/WallPasser.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "DrumelRunTime/Vibrator.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/gadgets/WallPasserTrigger.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"

#include <algorithm>

void WallPasser::Start() {
    if (engine::Transform* visual = toasterVisual.Get()) {
        visualRotation = visual->localEulerAngles();
        visualStretch.BindTo(visual);
    }
}

void WallPasser::Update() {
    if (!isWorking || !canInput)
        return;
    if (ZuriInputManager* held = input.Get())
        if (held->IsToastJumpButtonDown() || held->IsToastDirectionalJumpButtonDown() ||
            held->IsDisassembleButtonDown())
            InstantLaunch();
    // If the buttons fired the toast just above, `saveToast` is already null here, so one frame
    // can't launch it twice.
    if (PlayerToast* toast = saveToast.Get(); toast && !toast->inControl)
        InstantLaunch();
}

void WallPasser::OnToastEnter2D(engine::phys2d::Collider2D& collider, WallPasserTrigger* trigger) {
    if (auto* toast = collider.gameObject()->GetComponent<PlayerToast>())
        OnToastEnter(toast, trigger);
}

void WallPasser::OnToastEnter(PlayerToast* toast, WallPasserTrigger* trigger) {
    if (isWorking || !toast)
        return;
    // Set before the sequence starts, because the anchors, the rotor direction and the launch side
    // are all chosen from it, and it must hold until Launch has read it.
    isEnterFromTriggerA = trigger == triggerA.Get();
    CancelSequence();
    GameUtil::Run(EnterSequence(engine::Ref<PlayerToast>(toast)));
}

void WallPasser::CancelSequence() {
    GameUtil::CancelToken(this, launchToken);
    // The stretch is run to its end before it is dropped, and the reset after it then clears what
    // it left on the visual.
    stretchTween.SkipToEnd();
    stretchTween.Cancel();
    visualStretch.Reset();
    insertTween.Cancel();
    if (engine::Transform* visual = toasterVisual.Get())
        visual->SetLocalEulerAngles(visualRotation);
    isWorking = false;
    canInput = false;
    // Writes the field alone; unlike SetState, this sends nothing to the targets.
    state = false;
}

void WallPasser::ResetState() {
    CancelSequence();
    ResetSpinRotator();
}

// Kept out of CancelSequence because the launch spin lasts 3 s by default, far beyond the 0.3 s
// tail, and may run on until the next spin or a reset.
void WallPasser::ResetSpinRotator() {
    rotatorTween1.Cancel();
    rotatorTween2.Cancel();
    for (engine::Transform* rotor : {rotatorTF1.Get(), rotatorTF2.Get()})
        if (rotor)
            rotor->SetLocalEulerAngles(engine::Vector3::zero());
}

// The rotors turn against each other, and the entry side flips both. With `turns` 2, an entry
// through A gives +2 and -2, and one through B gives -2 and +2. Resetting first starts each spin
// from angle zero with no older tween on the rotor.
void WallPasser::SpinRotators(float turns, float time, engine::Easing ease) {
    ResetSpinRotator();
    const float sign = isEnterFromTriggerA ? 1.0f : -1.0f;
    if (engine::Transform* rotor = rotatorTF1.Get())
        TweenExt::setTweenId(GameUtil::SpinZ(rotor, turns * sign).SetTime(time).SetEase(ease), rotatorTween1);
    if (engine::Transform* rotor = rotatorTF2.Get())
        TweenExt::setTweenId(GameUtil::SpinZ(rotor, -turns * sign).SetTime(time).SetEase(ease),
                             rotatorTween2);
}

void WallPasser::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void WallPasser::InstantLaunch() {
    PlayerToast* toast = saveToast.Get();
    if (!isWorking || !toast)
        return;
    canInput = false;
    input = nullptr;
    // Must come before Launch, which takes its own token from the same slot; cancelling afterwards
    // would hit the launch instead of the entry.
    GameUtil::CancelToken(this, launchToken);
    stretchTween.SkipToEnd();
    stretchTween.Cancel();
    // The toast can be fired while it is still being pulled in, and a live tween would go on
    // moving it after it has left.
    insertTween.Cancel();
    visualStretch.Reset();
    if (engine::Transform* visual = toasterVisual.Get())
        visual->SetLocalEulerAngles(visualRotation);
    GameUtil::Run(Launch(saveToast));
    GameUtil::Dispatch(this, GameEvent::ToastExitSlot, gameObject(), toast);
    // Launch holds its own copy of the reference, so clearing this one doesn't take the toast from
    // it.
    saveToast = nullptr;
}

engine::Task<void> WallPasser::EnterSequence(engine::Ref<PlayerToast> held) {
    PlayerToast* toast = held.Get();
    if (!toast)
        co_return;
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    isWorking = true;
    saveToast = toast;
    input = LauncherShow::InputOf(*toast);
    toast->Disable();
    toast->ResetAnimation();
    SetState(true);
    GameUtil::Dispatch(this, GameEvent::ToastEnterSlot, gameObject(), toast);
    // The names follow the entry side, not the position: through A the toast starts at anchor B,
    // near mouth A, and ends at anchor A on the far side.
    engine::Transform* start = (isEnterFromTriggerA ? breadAnchorB : breadAnchorA).Get();
    engine::Transform* end = (isEnterFromTriggerA ? breadAnchorA : breadAnchorB).Get();
    engine::Transform* body = toast->transform();
    if (start)
        body->SetPosition(start->position());
    // Parented to the far anchor with its world position kept, so the later tween to local zero
    // ends exactly on that anchor.
    body->SetParent(end, true);
    body->SetLocalRotation(engine::Quaternion::identity());

    VeskSFXUtil::PlaySFX(this, inSFX);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    VeskVibration::Light(PlayerType::Toast);
    co_await GameUtil::TaskDelay(kSettleSeconds, token);

    // The toast may have gone during the wait, so it is looked up again, then put back at the
    // start so that the pull-in covers the full way.
    toast = held.Get();
    if (toast && start)
        toast->transform()->SetPosition(start->position());
    if (toast)
        TweenExt::setTweenId(TweenExt::TweenLocalPos(toast->transform(), engine::Vector3::zero(), insertTime)
                                 .SetEase(engine::Easing::InOutBack)
                                 .SetOvershoot(2),
                             insertTween);
    SpinRotators(rotatorInsertSpin, insertTime, engine::Easing::InOutCubic);
    // The pull-in races the short wait: the first to end lets the toast be fired.
    co_await GameUtil::TaskDelay(std::min(kInputAfterSeconds, insertTime), token);
    VeskSFXUtil::PlaySFX(this, transferSFX);
    VeskVibration::Medium(PlayerType::Toast);
    if (Vibrator* shaker = vibrator.Get())
        shaker->Shake();
    canInput = true;
}

engine::Task<void> WallPasser::Launch(engine::Ref<PlayerToast> held) {
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    SpinRotators(rotatorLaunchSpin, rotatorLaunchSpinTime, engine::Easing::OutCirc);
    VeskSFXUtil::PlaySFX(this, transferInteruptSFX);
    engine::Transform* anchor = (isEnterFromTriggerA ? launchAnchorA : launchAnchorB).Get();
    // Without an anchor the launch falls back to the passer's own position and right axis.
    const engine::Vector3 from = anchor ? anchor->position() : transform()->position();
    const engine::Vector3 right = anchor ? anchor->right() : transform()->right();
    if (PlayerToast* toast = held.Get()) {
        toast->RestoreTransform();
        toast->ShowUpPos(from);
        // Only a toast in control can have its launch reversed: with right (1, 0) and force 100 it
        // gets (100, 0), or (-100, 0) when the zone check returns true.
        float sign = 1;
        if (toast->inControl)
            sign = toast->CheckAndProcessInGZone(from) ? -1.0f : 1.0f;
        SetState(false);
        toast->Respawn();
        if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast))
            launch->Launch(engine::Vector2(right.x, right.y) * (sign * launchForce), nullptr);
        if (PlayerToastState* record = toast->ToastState())
            record->JumpHappenedThisFrame = true;
        toast->SetJumpDirection(1);
        if (ZuriSFX* sounds = toast->sfx.Get())
            VeskSFXUtil::Play(this, sounds->toastSpeedLaunch);
    } else {
        // The toast is gone, but the targets still have to be switched off.
        SetState(false);
    }
    if (engine::Transform* visual = toasterVisual.Get())
        ScaleUtil::StretchToYX(visual, LauncherShow::kStretch);
    LauncherShow::StretchRecover(visualStretch, stretchTween, stretchTime);
    co_await GameUtil::TaskDelay(kTailSeconds, token);
    // Cleared only after the tail, so a toast touching a mouth just after the launch isn't taken
    // in again.
    isWorking = false;
}
