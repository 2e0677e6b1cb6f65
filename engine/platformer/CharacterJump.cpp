/*
 * Starts jumps from the button and counts those made in the air. JumpHappenedThisFrame ties the
 * passes together: the early pass clears it, JumpStart sets it, and ProcessAbility reads it to
 * tell a real landing from a jump begun in the same frame. A landing or a reset restores the
 * count.
 */
#include "engine/platformer/CharacterJump.h"

#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/InputManager.h"

#include <cmath>

namespace engine::platformer {

void CharacterJump::Initialization() {
    CharacterAbility::Initialization();
    ResetNumberOfJumps();
}

void CharacterJump::ResetNumberOfJumps() {
    NumberOfJumpsLeft = JumpsAllowedInAir;
}

// From v² = 2·g·h: height 3 under gravity −30 gives √180, about 13.4. Without a controller the
// gravity counts as 0, and so does the speed.
float CharacterJump::JumpSpeed() const {
    BodyController* body = controller();
    const float gravity = body ? std::fabs(body->Parameters.Gravity) : 0.0f;
    return std::sqrt(2.0f * JumpHeight * gravity);
}

void CharacterJump::EarlyProcessAbility() {
    // Cleared ahead of the base pass, so a jump started from there on keeps its flag until
    // ProcessAbility.
    JumpHappenedThisFrame = false;
    CharacterAbility::EarlyProcessAbility();
}

void CharacterJump::HandleInput() {
    InputManager* input = inputManager();
    if (input && input->JumpButton && input->JumpButton->State == InputButton::ButtonStates::ButtonDown)
        JumpStart();
}

bool CharacterJump::JumpAuthorized() const {
    if (!AbilityAuthorized())
        return false;
    BodyController* body = controller();
    if (!body)
        return false;
    // A jump from the ground is allowed whatever the count. With JumpsAllowedInAir at 1, that
    // means one jump from the ground and one more in the air.
    if (body->State.IsGrounded())
        return true;
    return JumpsAllowedInAir < 0 || NumberOfJumpsLeft > 0;
}

void CharacterJump::JumpStart() {
    if (!JumpAuthorized())
        return;
    BodyController* body = controller();
    // Read before the launch changes the body. Only air jumps with a positive allowance use up the
    // count; an unlimited one is never counted down.
    const bool inAir = !body->State.IsGrounded();
    if (inAir && JumpsAllowedInAir > 0)
        --NumberOfJumpsLeft;
    JumpWasInAir = inAir;
    if (body->State.OnAMovingPlatform) {
        body->CollisionsOffWithMovingPlatforms(MovingPlatformsJumpCollisionOffDuration);
        body->DetachFromMovingPlatform();
    }
    body->SetVerticalForce(JumpSpeed());
    JumpHappenedThisFrame = true;
    if (Character* owner = character())
        owner->MovementState.ChangeState(MovementStates::Jumping);
    PlayAbilityStartFeedbacks();
}

void CharacterJump::ProcessAbility() {
    BodyController* body = controller();
    if (!body)
        return;
    // The body may still report the landing in the frame a new jump starts. Without the second
    // test, that jump would get its count back and its Jumping state would turn into Idle at once.
    if (body->State.JustGotGrounded && !JumpHappenedThisFrame) {
        ResetNumberOfJumps();
        JumpWasInAir = false;
        if (Character* owner = character();
            owner && owner->MovementState.CurrentState == MovementStates::Jumping)
            owner->MovementState.ChangeState(MovementStates::Idle);
    }
}

void CharacterJump::ResetAbility() {
    ResetNumberOfJumps();
    JumpWasInAir = false;
    JumpHappenedThisFrame = false;
}

void CharacterJump::Configure(CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("JumpHeight", JumpHeight);
    settings.Read("JumpsAllowedInAir", JumpsAllowedInAir);
    settings.Read("MovingPlatformsJumpCollisionOffDuration", MovingPlatformsJumpCollisionOffDuration);
}

} // namespace engine::platformer
