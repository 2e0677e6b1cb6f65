/*
 * Turns one horizontal value into the body's horizontal speed. HandleInput, or SetHorizontalMove
 * from other code, stores the value, and ProcessAbility uses it: first it treats a landing, then
 * it turns the character, switches the ground states and moves the speed towards its target.
 * lastGroundedTime_ links the two steps, since the landing measures air time from it and the
 * movement restarts it on the ground.
 */
#include "engine/platformer/CharacterHorizontalMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterGravity.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/InputManager.h"

#include <algorithm>
#include <cmath>

namespace engine::platformer {

void CharacterHorizontalMovement::Initialization() {
    CharacterAbility::Initialization();
    // Counts air time from now, so a character that starts in the air does not measure it from
    // time zero.
    lastGroundedTime_ = Time::time();
    if (Character* owner = character())
        gravity_ = owner->FindAbility<CharacterGravity>();
}

void CharacterHorizontalMovement::HandleInput() {
    // Leaves the stored value untouched, so one given through SetHorizontalMove lasts until it is
    // set again.
    if (!ReadInput)
        return;
    InputManager* input = inputManager();
    float value = input ? input->PrimaryMovement.x : 0.0f;
    BodyController* body = controller();
    // Blends from the last grounded value towards the input: with AirControl 0.25, a grounded
    // value of 1 and input −1, the result is 1 + (−2 · 0.25) = 0.5. At 0 the input has no effect
    // in the air.
    if (AirControl < 1 && body && !body->State.IsGrounded())
        value = AirControlDirection + (value - AirControlDirection) * std::clamp(AirControl, 0.0f, 1.0f);
    horizontalMovement_ = value;
}

void CharacterHorizontalMovement::ProcessAbility() {
    if (!AbilityAuthorized())
        return;
    // The landing reads the air time before this frame's ground contact restarts it.
    CheckJustGotGrounded();
    HandleHorizontalMovement();
}

void CharacterHorizontalMovement::HandleHorizontalMovement() {
    BodyController* body = controller();
    Character* owner = character();
    if (!body || !owner)
        return;
    // The sign is changed on a copy; changing the stored value would flip it back and forth on
    // each pass when no input rewrites it.
    float value = horizontalMovement_;
    if (CharacterGravity* gravity = gravity_.Get(); gravity && gravity->ShouldReverseInput())
        value = -value;
    if (value > 0 && !owner->IsFacingRight)
        owner->Flip();
    else if (value < 0 && owner->IsFacingRight)
        owner->Flip();

    const bool grounded = body->State.IsGrounded();
    if (grounded) {
        AirControlDirection = value;
        lastGroundedTime_ = Time::time();
        // Only Idle and Walking replace each other here, so states set by other abilities, such as
        // Jumping, survive.
        const MovementStates state = owner->MovementState.CurrentState;
        if (value != 0 && state == MovementStates::Idle)
            owner->MovementState.ChangeState(MovementStates::Walking);
        else if (value == 0 && state == MovementStates::Walking)
            owner->MovementState.ChangeState(MovementStates::Idle);
    }

    const BodyControllerParameters& p = body->Parameters;
    // The deceleration rates apply only at value 0; reversing direction uses acceleration.
    const float rate = grounded ? (value != 0 ? p.SpeedAccelerationOnGround : p.SpeedDecelerationOnGround)
                                : (value != 0 ? p.SpeedAccelerationInAir : p.SpeedDecelerationInAir);
    const float target = MovementSpeed * AbilityMovementSpeedMultiplier * value;
    // Exponential approach: rate 10 over 0.1 s covers 1 − e⁻¹, about 63 % of the gap, so 0 goes to
    // about 3.8 of 6. Two steps of 0.05 s end at the same speed, and the factor stays below 1 for
    // positive rates, so the target is not overshot.
    const float factor = 1.0f - std::exp(-rate * Time::deltaTime());
    const float current = body->Speed().x;
    body->SetHorizontalForce(current + (target - current) * factor);
}

void CharacterHorizontalMovement::CheckJustGotGrounded() {
    BodyController* body = controller();
    Character* owner = character();
    if (!body || !owner || !body->State.JustGotGrounded)
        return;
    const MovementStates state = owner->MovementState.CurrentState;
    // Jumping is left for CharacterJump to end. Idle set here can become Walking in the same pass,
    // as HandleHorizontalMovement runs next.
    if (state != MovementStates::Jumping && state != MovementStates::Rolling)
        owner->MovementState.ChangeState(body->State.ColliderResized ? MovementStates::Crouching
                                                                     : MovementStates::Idle);
    body->SlowFallFactor = 0;
    // With the default 0.1, last grounded at 1.00 and landing at 1.05 is silent, while landing at
    // 1.30 plays.
    if (TouchTheGroundFeedbacks && Time::time() - lastGroundedTime_ > MinimumAirTime)
        TouchTheGroundFeedbacks->PlayFeedbacks(transform()->position());
}

void CharacterHorizontalMovement::Configure(CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("WalkSpeed", WalkSpeed);
    // WalkSpeed is the default for MovementSpeed, so the order matters: WalkSpeed 4 alone sets
    // both to 4, and a MovementSpeed field read afterwards overrides only the second.
    MovementSpeed = WalkSpeed;
    settings.Read("MovementSpeed", MovementSpeed);
    settings.Read("AbilityMovementSpeedMultiplier", AbilityMovementSpeedMultiplier);
    settings.Read("AirControl", AirControl);
    settings.Read("ReadInput", ReadInput);
    settings.Read("MinimumAirTime", MinimumAirTime);
    settings.Read("TouchTheGroundFeedbacks", TouchTheGroundFeedbacks);
}

} // namespace engine::platformer
