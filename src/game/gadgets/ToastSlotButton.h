#pragma once
// A toast slot: a socket the toast drops into, and a switch. Each entry starts to flip its state; the
// new state reaches its lamps and targets when the toast stays `delaySetStateTime`, and a toast that
// leaves earlier cancels the change. The toast leaves, launched along the slot's up axis, on a
// buffered toast jump or Disassemble (a press shortly before landing counts, the press that jumped it
// in does not), on a directional toast jump, when it loses the player's control, or at once when it
// is not in control and the slot ejects such toasts. Without targets it is a plain launcher with its
// general look. Bosses let a held toast go with `ReleaseToast`.

#include "DrumelRunTime/StretchTween.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/async/Task.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/tween/Easing.h"
#include "game/services/VeskSFX.h"
#include "tween/TweenID.h"

#include <vector>

class PlayerToast;
class ToastCharacterFlipJump;
class ToastSwitchGadget;
class TriggerTarget;
class ZuriInputManager;

class ToastSlotButton : public TriggerSource, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::Transform> toasterVisual;
    engine::Ref<engine::Transform> breadAnchor;
    engine::Ref<engine::Transform> launchAnchor;
    std::vector<engine::Ref<TriggerTarget>> stateLamps;
    engine::Ref<engine::GameObject> generalToasterVisual;
    engine::Ref<engine::GameObject> switchToasterVisual;
    float launchForce = 100;
    float enterImmuteTime = 0.1f;
    float exitImmuteTime = 0.1f;
    float inputBuffer = 0.5f;
    float stretchTime = 0.3f;
    bool autoEjectUnControlToast = true;
    engine::Ref<ToastSwitchGadget> switchGadget;
    float delaySetStateTime = 1;
    VeskSFX inSFX{"Play_sfx_toast_slot_in"};
    VeskSFX chargeOnSFX{"Play_sfx_toast_slot_charge_on"};
    VeskSFX chargeOffSFX{"Play_sfx_toast_slot_charge_off"};
    float stepSpinTime = 0.3f;
    float stepSpinCount = 2;
    engine::Easing stepSpinEase = engine::Easing::OutSine;
    engine::Ref<engine::Transform> breadRotAnchor;
    engine::Ref<engine::Transform> stepSpinVisual;
    engine::Vector3 visualRotation;
    engine::Vector3 visualRotationStep;
    float lastLaunchTime = -1e9f;
    float enterImmuteTimer = 0;
    engine::Ref<PlayerToast> saveToast;
    engine::Ref<ToastCharacterFlipJump> flipJump;
    engine::Ref<ZuriInputManager> input;
    StretchTween visualStretch = StretchTween::LockZ();
    TweenID stretchTween;
    TweenID spinTween;
    TweenID delayTween;
    TweenID delayFillTween;
    int launchToken = 0;
    bool state = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    // Both immunity times passed and nothing held.
    virtual bool CanEnter() const;
    bool CheckImmute() const;
    virtual void OnToastEnter(PlayerToast* toast);
    void CancelSequence();
    engine::Transform* GetAnchor() const;
    void SetState(bool value);
    void ResetState();
    void EnterPlayState();
    void CancelDelaySetState();
    void InstantLaunch();
    void ReleaseToast();
    // True: launch the held toast now.
    bool CheckInputJumpBuffer() const;
    void OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* newToast);
    PlayerToast* heldToast() const { return saveToast.Get(); }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void PreEnter(PlayerToast& toast);
    void DelaySetState(bool newState);
    void StopShow();
    void ClearHeld();
    engine::Task<void> PlayToastEnter();
    engine::Task<void> PostLaunchStepSpin(bool clockwise);
    engine::Task<void> Launch(engine::Ref<PlayerToast> toast);
};
