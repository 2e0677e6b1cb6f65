#pragma once
// The cat clings to scratcher walls and ceilings and crawls along them with the direction input. It
// starts by pushing into a scratcher wall, moves onto a ceiling by pushing up once it has touched one,
// back onto a wall by pushing sideways, and lets go by holding away for a moment, by landing, by a
// jump, by leaving the scratcher, or when a wall ends under it (a hop over the edge).

#include "engine/platformer/CharacterAbility.h"

class PlayerZuri;

class ZuriCharacterWallClimb : public engine::platformer::CharacterAbility {
public:
    static constexpr float MOVE_H_TH = 0.6f;
    static constexpr float MOVE_V_TH = 0.4f;

    float MovementSpeed = 0;
    float CancelWallClimbDuration = 0.3f;
    float EndClimbOffsetX = 0.5f;
    float EndClimbOffsetY = 0.5f;

    std::string HelpBoxText() const override { return "Make kitty climb on wall"; }
    void Initialization() override;
    void EarlyProcessAbility() override;
    void ProcessAbility() override;
    void UpdateAnimator() override {}
    void Configure(engine::platformer::CharacterSettings& settings) override;

    virtual float _horizontalDirection() const;
    virtual float _verticalDirection() const;
    virtual bool ShouldWallClimbLeft() const;
    virtual bool ShouldWallClimbRight() const;

    float accumulate() const { return _accumulate; }

protected:
    bool _isCollidingLeft() const;
    bool _isCollidingRight() const;
    bool _isCollidingAbove() const;
    bool _isGrounded() const;

    engine::Ref<PlayerZuri> cat_;

private:
    void ActiveCancelWallClimbing();
    void ClimbCeiling();
    void FaceRight(bool right);
    void UpdateWalingState();

    float _accumulate = 0;
    bool _inputingActiveCancel = false;
    bool _flagWalking = false;
    bool _lastFlagWalking = false;
};
