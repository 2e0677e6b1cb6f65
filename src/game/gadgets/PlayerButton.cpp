/*
 * Turns a zone's activation and exit into state changes according to the button type. Both
 * handlers go through SetState, which updates the lamps and then the targets, and sounds are
 * played separately by the handlers of the types that have them. ResetState bypasses SetState, so
 * it sends nothing to the targets.
 */
#include "game/gadgets/PlayerButton.h"

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/gadgets/PlayerButtonActivated.h"
#include "game/services/VeskSFXUtil.h"

void PlayerButton::Start() {
    ResetState();
}

void PlayerButton::BindZone(PlayerButtonActivated* zone) {
    activeSource = zone;
    if (!zone)
        return;
    engine::Ref<PlayerButton> self(this);
    zone->OnActivation = [self] {
        if (PlayerButton* button = self.Get())
            button->OnActivation();
    };
    zone->OnExit = [self] {
        if (PlayerButton* button = self.Get())
            button->OnExit();
    };
}

void PlayerButton::SetState(bool value) {
    state = value;
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* live = lamp.Get())
            live->SetState(value);
    SetTargetsState(value);
}

void PlayerButton::ResetState() {
    // The zone goes first: should emptying it raise an exit, the state and lamps are still cleared
    // afterwards.
    if (PlayerButtonActivated* zone = activeSource.Get())
        zone->ResetState();
    faceTween.Cancel();
    state = false;
    for (const engine::Ref<TriggerTarget>& lamp : stateLamps)
        if (TriggerTarget* live = lamp.Get())
            live->Reset();
}

void PlayerButton::OnActivation() {
    switch (buttonType) {
    case ButtonType::Hold:
        SetState(true);
        TriggerSFX(true);
        break;
    case ButtonType::Switch:
        SetState(!state);
        // SetState has already flipped the state, so this picks the sound of the new one: a button
        // that was off plays triggerOnSFX.
        TriggerSFX(state);
        break;
    case ButtonType::Once:
    case ButtonType::EnterTrigger:
        // These two types latch: later activations do nothing until ResetState clears the state,
        // so the targets are told once.
        if (!state)
            SetState(true);
        break;
    case ButtonType::ExitTrigger:
        break;
    }
}

void PlayerButton::OnExit() {
    switch (buttonType) {
    case ButtonType::ExitTrigger:
        SetState(true);
        break;
    case ButtonType::Hold:
        // An exit that comes after a reset finds the state off, so it neither plays the off sound
        // nor tells the targets again.
        if (state) {
            SetState(false);
            TriggerSFX(false);
        }
        break;
    default:
        break;
    }
}

void PlayerButton::TriggerSFX(bool newState) {
    const std::string& name = newState ? triggerOnSFX : triggerOffSFX;
    if (!name.empty())
        VeskSFXUtil::PlaySFX(this, name);
}
