#pragma once
// The framework's walking: the horizontal input (sign-reversed while the gravity ability says so)
// drives the controller's local horizontal speed towards its target at the controller's acceleration
// and deceleration rates, per second, so every frame rate gives the same motion. It turns the
// character to the input, switches Idle and Walking on the ground and notices landings.

#include "engine/platformer/CharacterAbility.h"

namespace engine::platformer {

class CharacterGravity;

class CharacterHorizontalMovement : public CharacterAbility {
public:
    float WalkSpeed = 6;
    float MovementSpeed = 6;
    float AbilityMovementSpeedMultiplier = 1;
    // 1: full control in the air; below 1 the air value leans from the last grounded value.
    float AirControl = 1;
    // The horizontal value at the last grounded frame.
    float AirControlDirection = 0;
    bool ReadInput = true;
    // Seconds in the air before a landing plays TouchTheGroundFeedbacks.
    float MinimumAirTime = 0.1f;
    std::shared_ptr<FeedbackPlayer> TouchTheGroundFeedbacks;

    void Initialization() override;
    void HandleInput() override;
    void ProcessAbility() override;
    void Configure(CharacterSettings& settings) override;

    // The value the next main pass uses, for code that moves the character without input.
    void SetHorizontalMove(float value) { horizontalMovement_ = value; }
    float HorizontalMovement() const { return horizontalMovement_; }
    void ResetHorizontalSpeed() { MovementSpeed = WalkSpeed; }

protected:
    virtual void HandleHorizontalMovement();
    // Landing: Idle unless jumping, slow fall off, feedbacks after enough air time.
    virtual void CheckJustGotGrounded();

    Ref<CharacterGravity> gravity_;
    float horizontalMovement_ = 0;
    float lastGroundedTime_ = 0;
};

} // namespace engine::platformer
