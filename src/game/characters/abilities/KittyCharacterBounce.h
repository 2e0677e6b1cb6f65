#pragma once
// Bouncing on butter paddles. A side paddle sends the cat back at least at the side speed; a ceiling
// paddle pushes it down; a floor paddle bounces it to the height of its fall plus a little, estimated
// from the last frame's speed, and a series of bounces keeps that apex until the cat stands on
// ordinary ground, starts a climb in the air, or a higher paddle starts a new estimate.

#include "Drumel.Common/Direction.h"
#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterAbility.h"

class ButterPaddle;
class PlayerZuri;

class KittyCharacterBounce : public engine::platformer::CharacterAbility {
public:
    float bounceUpExtraHeight = 3;
    float bounceUpMinHeight = 10;
    float bounceHorizonMinSpeed = 200;
    float bounceDownMinSpeed = 10;
    float targetFrameTime = 0.02f;
    // Seconds between two triggers.
    static constexpr float kTriggerInterval = 0.2f;

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void ResetHighestPaddle();
    void ForceResetHeight(float factor);
    void RecalculateHeight(float factor);

    ButterPaddle* upPaddleHighest() const;
    float highestPosV() const { return highestPosV_; }

private:
    bool MayFire(ButterPaddle* paddle, Direction direction) const;
    void Fire(ButterPaddle& paddle);
    void BounceUp(ButterPaddle& paddle);
    Direction Side(Direction direction) const;

    engine::Ref<PlayerZuri> cat_;
    engine::Ref<ButterPaddle> upPaddleHighest_;
    engine::Vector3 upPaddleHighestPos_;
    float highestPosV_ = 0;
    float triggerTime_ = -1e9f;
};
