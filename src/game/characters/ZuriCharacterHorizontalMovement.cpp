/*
 * Turns input into the walking value the framework's movement uses. It starts from the primary
 * stick or keys, lets the toast's jump buttons override that in two-player mode, and finally
 * blends it for limited air control. The landing check is narrowed separately, by movement state.
 */
#include "game/characters/ZuriCharacterHorizontalMovement.h"

#include "engine/core/Time.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"

#include <algorithm>

using engine::platformer::MovementStates;

namespace {

// Held, and not overtaken by a newer walk on the stick or the keys.
bool Leads(const engine::platformer::InputButton* button, const ZuriInputManager& input) {
    if (!button || button->State != engine::platformer::InputButton::ButtonStates::ButtonPressed)
        return false;
    // Compares how long each input has been active. With the axis active for 0.5 seconds and the
    // button down for 0.2, the button is newer and leads; with the axis at 0.1 the walk wins. An
    // idle axis, at 0 or below, always yields.
    const double axisActive = input.GetHorizonAxisRawTimeActive();
    const double sinceDown = engine::Time::unscaledTime() - button->LastButtonDownAt;
    return axisActive <= 0 || axisActive > sinceDown;
}

} // namespace

void ZuriCharacterHorizontalMovement::Initialization() {
    CharacterHorizontalMovement::Initialization();
    _playerZuri = dynamic_cast<PlayerZuri*>(character());
}

// Any other kind of input manager gives null here, which turns the button override off.
void ZuriCharacterHorizontalMovement::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterHorizontalMovement::SetInputManager(manager);
    _zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void ZuriCharacterHorizontalMovement::HandleInput() {
    // Returning here keeps the last walking value instead of zeroing it.
    if (!ReadInput)
        return;
    engine::platformer::InputManager* input = inputManager();
    float value = input ? input->PrimaryMovement.x : 0.0f;
    const PlayerZuri* cat = _playerZuri.Get();
    if (const ZuriInputManager* zuri = _zuriInputManager.Get();
        ToastInterupt && cat && cat->IsAssembled && zuri) {
        // Left is tested first, so it wins when both buttons lead.
        if (Leads(zuri->ToastJumpLeftButton.get(), *zuri))
            value = -1;
        else if (Leads(zuri->ToastJumpRightButton.get(), *zuri))
            value = 1;
    }
    engine::platformer::BodyController* body = controller();
    const engine::platformer::Character* owner = character();
    // With AirControlDirection 1, input -1 and AirControl 0.25, the result is 1 + (-2 x 0.25) =
    // 0.5: the less control, the more the airborne direction is kept. Wall clinging is exempt and
    // takes the input in full.
    if (AirControl < 1 && body && !body->State.IsGrounded() && owner &&
        owner->MovementState.CurrentState != MovementStates::WallClinging)
        value = AirControlDirection + (value - AirControlDirection) * std::clamp(AirControl, 0.0f, 1.0f);
    horizontalMovement_ = value;
}

void ZuriCharacterHorizontalMovement::CheckJustGotGrounded() {
    const engine::platformer::Character* owner = character();
    if (owner && (owner->MovementState.CurrentState == MovementStates::Dashing ||
                  owner->MovementState.CurrentState == MovementStates::SwimmingIdle))
        return;
    CharacterHorizontalMovement::CheckJustGotGrounded();
}
