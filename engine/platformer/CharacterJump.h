#pragma once
// The framework's jump: the jump button's down starts a jump when it is authorised, setting the
// vertical force that reaches JumpHeight under the controller's gravity. Jumps in the air are
// counted; a landing gives them back. Jumping off a moving platform detaches the body and keeps it
// from meeting moving platforms for a moment.

#include "engine/platformer/CharacterAbility.h"

namespace engine::platformer {

class CharacterJump : public CharacterAbility {
public:
    float JumpHeight = 3;
    // −1: unlimited.
    int JumpsAllowedInAir = 0;
    float MovingPlatformsJumpCollisionOffDuration = 0.05f;
    // Set by a jump, cleared at the next early pass.
    bool JumpHappenedThisFrame = false;
    // The last jump started in the air.
    bool JumpWasInAir = false;
    int NumberOfJumpsLeft = 0;

    void Initialization() override;
    void HandleInput() override;
    void EarlyProcessAbility() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(CharacterSettings& settings) override;

    virtual bool JumpAuthorized() const;
    virtual void JumpStart();
    void ResetNumberOfJumps();
    // √(2 · JumpHeight · |Gravity|).
    float JumpSpeed() const;
};

} // namespace engine::platformer
