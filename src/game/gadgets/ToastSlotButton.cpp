/*
 * Catches a toast, holds it while the slot's state toggles after a delay, and fires it out along
 * the slot's up axis. A contact goes through OnToastEnter to PreEnter, which takes hold of the
 * toast, and to PlayToastEnter, which plays the entry. Update then waits for a jump input, or for
 * a toast that is not in control, and calls InstantLaunch; ReleaseToast lets the toast out without
 * force. The coroutines share launchToken, and both exits cancel it and the pending state change
 * before ClearHeld frees the slot.
 */
#include "game/gadgets/ToastSlotButton.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/ScaleUtil.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/InputButton.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "game/gadgets/toasters/LauncherShow.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& ToastSlotButton::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ToastSlotButton::OnToastSoulTransfer>("OnToastSoulTransfer",
                                                          {GameEvent::ToastSoulTransfer}),
    };
    return table;
}

void ToastSlotButton::Start() {
    // These angles are the rest pose StopShow returns to, so they are read before a show turns the
    // visuals.
    if (engine::Transform* visual = toasterVisual.Get()) {
        visualRotation = visual->localEulerAngles();
        visualStretch.BindTo(visual);
    }
    if (engine::Transform* step = stepSpinVisual.Get())
        visualRotationStep = step->localEulerAngles();
}

void ToastSlotButton::Update() {
    // The immunity window holds back this launch as well as entries, so a toast just caught cannot
    // be fired out by the same check at once.
    if (CheckImmute() && CheckInputJumpBuffer())
        InstantLaunch();
}

void ToastSlotButton::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed())
        return;
    auto* toast = other.gameObject()->GetComponent<PlayerToast>();
    if (!toast || toast->ConditionState.CurrentState == engine::platformer::CharacterConditions::Frozen)
        return;
    if (CanEnter() && !toast->InEnterToasterCD())
        OnToastEnter(toast);
}

bool ToastSlotButton::CanEnter() const {
    return CheckImmute() && !saveToast;
}

bool ToastSlotButton::CheckImmute() const {
    const float now = engine::Time::time();
    // The first limit is a moment, the second an age: after a launch at 10 s with an
    // exitImmuteTime of 0.5, the slot opens again at 10.5 s.
    return now >= enterImmuteTimer && now - lastLaunchTime >= exitImmuteTime;
}

void ToastSlotButton::OnToastEnter(PlayerToast* toast) {
    if (!toast)
        return;
    engine::Log::Info("{0} OnToastEnter", engine::Time::frameCount());
    // This has to precede PreEnter, which may start the step spin under launchToken; a cancel
    // after it would stop the new spin too.
    CancelSequence();
    PreEnter(*toast);
    GameUtil::Run(PlayToastEnter());
}

void ToastSlotButton::StopShow() {
    // The tweens are run to their end and cancelled before the rest pose is written, so none of
    // them can move the visuals away from it afterwards.
    stretchTween.SkipToEnd();
    stretchTween.Cancel();
    spinTween.SkipToEnd();
    spinTween.Cancel();
    visualStretch.Reset();
    if (engine::Transform* visual = toasterVisual.Get())
        visual->SetLocalEulerAngles(visualRotation);
    if (engine::Transform* step = stepSpinVisual.Get())
        step->SetLocalEulerAngles(visualRotationStep);
}

void ToastSlotButton::CancelSequence() {
    GameUtil::CancelToken(this, launchToken);
    StopShow();
}

// The choice matches EnterPlayState, which shows the switch visual for a slot with targets and the
// general one for a slot without.
engine::Transform* ToastSlotButton::GetAnchor() const {
    return haveTarget() ? breadRotAnchor.Get() : breadAnchor.Get();
}

void ToastSlotButton::SetState(bool value) {
    state = value;
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* shown = lamp.Get())
            shown->SetState(value);
    SetTargetsState(value);
}

void ToastSlotButton::ClearHeld() {
    saveToast = nullptr;
    flipJump = nullptr;
    input = nullptr;
}

void ToastSlotButton::ResetState() {
    // Cleared before CancelDelaySetState, which sets the gadget's progress from this field and so
    // drops it to 0.
    state = false;
    CancelDelaySetState();
    CancelSequence();
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* shown = lamp.Get())
            shown->Reset();
    ClearHeld();
}

void ToastSlotButton::EnterPlayState() {
    const bool targeted = haveTarget();
    if (engine::GameObject* general = generalToasterVisual.Get())
        general->SetActive(!targeted);
    if (engine::GameObject* switched = switchToasterVisual.Get())
        switched->SetActive(targeted);
}

// Drops a toggle that has not happened yet and snaps the progress back to the state still in
// force: a toast that leaves 40% into a switch to on puts it back to 0. After the delay has run
// out, state already holds the new value and the progress stays where the fill ended.
void ToastSlotButton::CancelDelaySetState() {
    delayTween.Cancel();
    delayFillTween.Cancel();
    if (ToastSwitchGadget* lamps = switchGadget.Get())
        lamps->SetProgress(state ? 1.0f : 0.0f);
}

void ToastSlotButton::PreEnter(PlayerToast& toast) {
    // Set first, so CanEnter turns down other toasts from here on, even while the event below is
    // being handled.
    saveToast = &toast;
    input = LauncherShow::InputOf(toast);
    flipJump = toast.FlipJumpAbility();
    toast.Disable();
    toast.ResetAnimation();
    // The toggle is worked out from the present state, which itself stays unchanged until the
    // delay is over.
    DelaySetState(!state);
    GameUtil::Dispatch(this, GameEvent::ToastEnterSlot, gameObject(), &toast);
    LauncherShow::HoldOn(toast, GetAnchor());
}

// Starts two tweens of equal length: one changes the state once at its end, the other moves the
// gadget's progress evenly in the meantime. Their ids are kept apart so that CancelDelaySetState
// can stop both.
void ToastSlotButton::DelaySetState(bool newState) {
    engine::Ref<ToastSlotButton> self(this);
    TweenExt::setTweenId(TweenExt::After(this, delaySetStateTime,
                                         [self, newState] {
                                             if (ToastSlotButton* slot = self.Get())
                                                 slot->SetState(newState);
                                         }),
                         delayTween);
    engine::Tween& fill = TweenExt::Tween(this, newState ? 0.0f : 1.0f, newState ? 1.0f : 0.0f)
                              .SetTime(delaySetStateTime)
                              .SetEase(engine::Easing::Linear)
                              .SetOnUpdate([self](float value) {
                                  if (ToastSlotButton* slot = self.Get())
                                      if (ToastSwitchGadget* lamps = slot->switchGadget.Get())
                                          lamps->SetProgress(value);
                              });
    TweenExt::setTweenId(fill, delayFillTween);
    // A slot without targets still changes its state after the delay, but has no charge sound or
    // step spin.
    if (!haveTarget())
        return;
    VeskSFXUtil::Play(this, newState ? chargeOnSFX : chargeOffSFX);
    GameUtil::Run(PostLaunchStepSpin(newState));
}

engine::Task<void> ToastSlotButton::PlayToastEnter() {
    // Taken at the start, so a later cancel of launchToken by a launch, a release or a reset ends
    // the wait below.
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    enterImmuteTimer = engine::Time::time() + enterImmuteTime;
    VeskSFXUtil::Play(this, inSFX);
    VeskVibration::Light(PlayerType::Toast);
    // The stretch is applied at once, and the awaited tween then brings the visual back to its
    // normal scale.
    if (engine::Transform* visual = toasterVisual.Get())
        ScaleUtil::StretchToXY(visual, LauncherShow::kStretch);
    co_await LauncherShow::Await(LauncherShow::StretchRecover(visualStretch, stretchTween, stretchTime),
                                 token);
}

// Turns the step visual in separate jerks, each with its own tween and a light vibration once it
// has ended.
engine::Task<void> ToastSlotButton::PostLaunchStepSpin(bool clockwise) {
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    const float target = clockwise ? 180.0f : -180.0f;
    for (int i = 1; static_cast<float>(i) <= stepSpinCount; ++i) {
        // Fetched anew in each round, because the visual can disappear during the wait.
        engine::Transform* step = stepSpinVisual.Get();
        if (!step)
            co_return;
        // Each target is an absolute local angle, not an addition: a count of 4 gives 45, 90, 135
        // and 180 degrees, or the same values negated when switching off.
        const float angle = static_cast<float>(i) / stepSpinCount * target;
        engine::Tween& turn =
            TweenExt::TweenAngleLocal(step, {0, angle, 0}, stepSpinTime).SetEase(stepSpinEase);
        TweenExt::setTweenId(turn, spinTween);
        co_await LauncherShow::Await(turn, token);
        VeskVibration::Light(PlayerType::Toast);
    }
}

// Tells whether the held toast should leave now: by a buffered press of either button, by the
// directional jump, or without input when it is not in control and automatic ejection is on.
bool ToastSlotButton::CheckInputJumpBuffer() const {
    PlayerToast* toast = saveToast.Get();
    if (ZuriInputManager* held = input.Get(); held && toast) {
        // The jump stamp is game time, the buttons keep unscaled time: each interval on its own clock.
        const ToastCharacterFlipJump* jump = flipJump.Get();
        // Without a jump ability the huge value lets the comparison with the last jump pass.
        const float sinceJump = jump ? engine::Time::time() - jump->LastJumpAt() : 1e9f;
        const float now = engine::Time::unscaledTime();
        for (const auto& button : {held->ToastJumpButton, held->DisassembleButton}) {
            if (!button)
                continue;
            const float d = now - button->LastButtonDownAt;
            const float u = now - button->LastButtonUpAt;
            // The press must be newer than the last jump by more than a frame, or the press that
            // made the toast jump into the slot would fire it out again: a jump and a press both
            // 0.1 s ago are refused. Press and release must both lie within the buffer, so a
            // recent press with no recent release does not count.
            if (sinceJump > d + engine::Time::deltaTime() && d < inputBuffer && u < inputBuffer &&
                toast->inControl)
                return true;
        }
        if (held->IsToastDirectionalJumpButtonDown() && toast->inControl)
            return true;
    }
    // No input is to be expected from such a toast, so it leaves as soon as the immunity check in
    // Update passes.
    return toast && autoEjectUnControlToast && !toast->inControl;
}

void ToastSlotButton::InstantLaunch() {
    PlayerToast* toast = saveToast.Get();
    if (!toast)
        return;
    engine::Log::Info("InstantLaunch");
    // ClearHeld below makes the slot free again, so from then on this stamp keeps it from catching
    // the toast on its way out.
    lastLaunchTime = engine::Time::time();
    // All cancelling comes before Launch, which takes its own token from launchToken and starts a
    // new stretch; cancelling later would cut that show short.
    GameUtil::CancelToken(this, launchToken);
    CancelDelaySetState();
    StopShow();
    // The reference is passed by value, so the coroutine keeps its toast although ClearHeld
    // empties saveToast.
    GameUtil::Run(Launch(saveToast));
    GameUtil::Dispatch(this, GameEvent::ToastExitSlot, gameObject(), toast);
    ClearHeld();
}

// Lets the toast out with the same clean-up as InstantLaunch but without force, sound or stretch.
// With no launch anchor the toast is not moved to a new position.
void ToastSlotButton::ReleaseToast() {
    PlayerToast* toast = saveToast.Get();
    if (!toast)
        return;
    lastLaunchTime = engine::Time::time();
    GameUtil::CancelToken(this, launchToken);
    CancelDelaySetState();
    StopShow();
    toast->RestoreTransform();
    if (engine::Transform* anchor = launchAnchor.Get())
        toast->ShowUpPos(anchor->position());
    toast->Respawn();
    GameUtil::Dispatch(this, GameEvent::ToastExitSlot, gameObject(), toast);
    ClearHeld();
}

void ToastSlotButton::OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* /*newToast*/) {
    // When control passes away from the held toast it is fired out at once, without the immunity
    // check Update makes; a transfer from another toast is ignored.
    if (oldToast && oldToast == saveToast.Get())
        InstantLaunch();
}

engine::Task<void> ToastSlotButton::Launch(engine::Ref<PlayerToast> held) {
    engine::Log::Info("Launch");
    const engine::CancellationToken token = GameUtil::GetToken(this, launchToken);
    PlayerToast* toast = held.Get();
    if (!toast)
        co_return;
    engine::Transform* anchor = launchAnchor.Get();
    // A slot without an anchor launches from its own position.
    const engine::Vector3 from = anchor ? anchor->position() : transform()->position();
    toast->RestoreTransform();
    toast->ShowUpPos(from);
    float sign = 1;
    // Only a toast in control is tested for the zone at the launch point. A hit reverses the
    // force: an upright slot with a launchForce of 20 then launches with (0, -20).
    if (toast->inControl)
        sign = toast->CheckAndProcessInGZone(from) ? -1.0f : 1.0f;
    toast->Respawn();
    const engine::Vector3 up = transform()->up();
    // A toast without this ability still comes out at the launch point, only without the push.
    if (ToastCharacterSpeedlaunch* launch = LauncherShow::SpeedLaunch(*toast))
        launch->Launch(engine::Vector2(up.x, up.y) * (sign * launchForce), nullptr);
    toast->SetJumpDirection(1);
    if (ZuriSFX* sounds = toast->sfx.Get())
        VeskSFXUtil::Play(this, sounds->toastSpeedLaunch);
    VeskVibration::Medium(PlayerType::Toast);
    if (engine::Transform* visual = toasterVisual.Get())
        ScaleUtil::StretchToYX(visual, LauncherShow::kStretch);
    co_await LauncherShow::Await(LauncherShow::StretchRecover(visualStretch, stretchTween, stretchTime),
                                 token);
}
