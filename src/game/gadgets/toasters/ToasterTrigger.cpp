/*
 * Holds a caught toast while its targets are switched on, then launches it and switches them off.
 * The launch comes when the show ends, when the player presses the directional jump button, or
 * when control passes from the held toast to another. EnterSequence covers the normal path, and
 * InstantLaunch cuts it short; both finish in Launch. They share launchToken, and saveToast and
 * input are set during the hold alone, so a toast is not launched twice.
 */
#include "game/gadgets/toasters/ToasterTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Easing.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& ToasterTrigger::Listeners() const {
    // The table is static: it is built on the first call and shared by every instance.
    static const engine::ListenerTable table{
        engine::On<&ToasterTrigger::OnToastSoulTransfer>("OnToastSoulTransfer",
                                                         {GameEvent::ToastSoulTransfer}),
    };
    return table;
}

void ToasterTrigger::Start() {
    if (engine::Transform* visual = toasterVisual.Get()) {
        visualRotation = visual->localEulerAngles();
        visualStretch.BindTo(visual);
    }
}

void ToasterTrigger::Update() {
    ZuriInputManager* held = input.Get();
    PlayerToast* toast = saveToast.Get();
    // input is cleared as soon as a launch begins, so further presses during the closing show have
    // no effect.
    if (isWorking && held && toast && held->IsToastDirectionalJumpButtonDown() && toast->inControl)
        InstantLaunch();
}

void ToasterTrigger::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed())
        return;
    auto* toast = other.gameObject()->GetComponent<PlayerToast>();
    if (toast && !toast->IsImmutable)
        OnToastEnter(toast);
}

void ToasterTrigger::OnToastEnter(PlayerToast* toast) {
    if (isWorking || !toast)
        return;
    CancelSequence();
    GameUtil::Run(EnterSequence(engine::Ref<PlayerToast>(toast)));
}

void ToasterTrigger::SkipShow() {
    // The tweens are ended before the stretch and rotation are put back, so that they cannot write
    // over the resting pose.
    stretchTween.SkipToEnd();
    stretchTween.Cancel();
    spinTween.SkipToEnd();
    spinTween.Cancel();
    visualStretch.Reset();
    if (engine::Transform* visual = toasterVisual.Get())
        visual->SetLocalEulerAngles(visualRotation);
}

void ToasterTrigger::CancelSequence() {
    GameUtil::CancelToken(this, launchToken);
    SkipShow();
    // With isWorking false, Update and InstantLaunch do nothing, even if saveToast still refers to
    // a toast.
    isWorking = false;
    // The flag is cleared directly and not through SetState, so this call does not notify the
    // targets.
    state = false;
}

void ToasterTrigger::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void ToasterTrigger::InstantLaunch() {
    PlayerToast* toast = saveToast.Get();
    // A second request during the closing show stops here, because saveToast is already empty.
    if (!isWorking || !toast)
        return;
    input = nullptr;
    // The old token must be cancelled before Launch asks for its own. In the other order the
    // cancellation would hit the new launch, not the waiting EnterSequence.
    GameUtil::CancelToken(this, launchToken);
    SkipShow();
    GameUtil::Run(Launch(saveToast));
    saveToast = nullptr;
}

void ToasterTrigger::OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* /*newToast*/) {
    // The null check matters: when no toast is held, a null oldToast would equal the empty
    // saveToast.
    if (oldToast && oldToast == saveToast.Get())
        InstantLaunch();
}

engine::Tween& ToasterTrigger::StretchRecover() {
    return LauncherShow::StretchRecover(visualStretch, stretchTween, tweenTime);
}

engine::Tween& ToasterTrigger::PreLaunchSpin() {
    engine::Transform* visual = toasterVisual.Get();
    if (!visual)
        return ScaleUtil::NoTween();
    // The five turns take sustainTime and slow towards the end, unlike the two turns over
    // tweenTime after the launch.
    return TweenExt::setTweenId(
        GameUtil::SpinY(visual, 5).SetTime(sustainTime).SetEase(engine::Easing::OutQuad), spinTween);
}

engine::Tween& ToasterTrigger::PostLaunchSpin() {
    engine::Transform* visual = toasterVisual.Get();
    if (!visual)
        return ScaleUtil::NoTween();
    return TweenExt::setTweenId(
        GameUtil::SpinY(visual, 2).SetTime(tweenTime).SetEase(engine::Easing::OutSine), spinTween);
}

engine::Task<void> ToasterTrigger::EnterSequence(engine::Ref<PlayerToast> held) {
    PlayerToast* toast = held.Get();
    if (!toast)
        co_return;
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    isWorking = true;
    saveToast = toast;
    input = LauncherShow::InputOf(*toast);
    toast->Freeze();
    toast->ResetAnimation();
    SetState(true);
    LauncherShow::HoldOn(*toast, breadAnchor.Get());
    GameUtil::PlaySFX(inSFX);
    if (engine::Transform* visual = toasterVisual.Get())
        ScaleUtil::StretchToXY(visual, LauncherShow::kStretch);
    // The stretch tween is started first and its length kept, so that it runs together with the
    // spin.
    const float recover = LauncherShow::Length(StretchRecover());
    co_await LauncherShow::AwaitBoth(recover, LauncherShow::Length(PreLaunchSpin()), token);
    // Both references are dropped before Launch, so neither a button press nor a soul transfer can
    // start a second launch.
    input = nullptr;
    saveToast = nullptr;
    co_await Launch(held);
}

engine::Task<void> ToasterTrigger::Launch(engine::Ref<PlayerToast> held) {
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    if (PlayerToast* toast = held.Get()) {
        // The toast is put back in place and unfrozen before it receives its launch. One without
        // the speed launch is simply released here.
        toast->RestoreTransform();
        toast->ShowUpPos(transform()->position());
        SetState(false);
        toast->UnFreeze();
        if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast)) {
            const engine::Vector3 up = transform()->up();
            launch->Launch(engine::Vector2(up.x, up.y) * launchForce, nullptr);
        }
    } else {
        // If the toast vanished during the hold, the targets must still be switched off.
        SetState(false);
    }
    GameUtil::PlaySFX(outSFX);
    const float recover = LauncherShow::Length(StretchRecover());
    co_await LauncherShow::AwaitBoth(recover, LauncherShow::Length(PostLaunchSpin()), token);
    // The toaster accepts a new toast after the closing stretch and spin, not right after the
    // launch.
    isWorking = false;
}
