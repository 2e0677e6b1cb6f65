/*
 * Turns time spent in the zone into a toggle. Activation starts a tween of the progress display
 * towards the opposite state, and its completion calls SetState, which passes the new state to the
 * targets. Exit and reset both cancel that tween, so an unfinished charge never reaches the
 * targets.
 */
#include "game/gadgets/KittyHoldSwitch.h"

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/gadgets/ToastSwitchGadget.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

void KittyHoldSwitch::Start() {
    ResetState();
}

void KittyHoldSwitch::BindZone(PlayerButtonActivated* zone) {
    if (!zone)
        return;
    // The zone keeps these callbacks, so they hold a Ref and check it rather than rely on this
    // switch still existing.
    engine::Ref<KittyHoldSwitch> self(this);
    zone->OnActivation = [self] {
        if (KittyHoldSwitch* live = self.Get())
            live->OnActivation();
    };
    zone->OnExit = [self] {
        if (KittyHoldSwitch* live = self.Get())
            live->OnExit();
    };
}

void KittyHoldSwitch::SetProgress(float value) {
    if (ToastSwitchGadget* gadget = switchGadget.Get())
        gadget->SetProgress(value);
}

void KittyHoldSwitch::OnActivation() {
    const std::string& sound = state ? chargeOffSFX : chargeOnSFX;
    if (!sound.empty())
        VeskSFXUtil::PlaySFX(this, sound);
    // The lamps mean that charging is under way, so they light for both directions of charge.
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* live = lamp.Get())
            live->SetState(true);
    TweenCharge(!state);
}

void KittyHoldSwitch::TweenCharge(bool newState) {
    engine::Ref<KittyHoldSwitch> self(this);
    // Runs 0 to 1 when turning on and 1 to 0 when turning off, so the display starts from where
    // the current state left it.
    engine::Tween& charge = TweenExt::Tween(this, newState ? 0.0f : 1.0f, newState ? 1.0f : 0.0f);
    charge.SetTime(holdTime)
        .SetOnUpdate([self](float value) {
            if (KittyHoldSwitch* live = self.Get())
                live->SetProgress(value);
        })
        .SetOnComplete([self, newState] {
            if (KittyHoldSwitch* live = self.Get())
                live->SetState(newState);
        });
    TweenExt::setTweenId(charge, chargeTween);
}

void KittyHoldSwitch::OnExit() {
    chargeTween.Cancel();
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* live = lamp.Get())
            live->SetState(false);
    // After a full charge the state has already flipped, so this keeps the finished display; after
    // an early exit it returns to the old one.
    SetProgress(state ? 1.0f : 0.0f);
}

void KittyHoldSwitch::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void KittyHoldSwitch::ResetState() {
    chargeTween.Cancel();
    state = false;
    SetProgress(0);
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* live = lamp.Get())
            live->Reset();
}
