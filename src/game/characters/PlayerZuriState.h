#pragma once
// The cat's state record: jump, float, dash and wall-climb flags for one frame, the edge flags of its
// contacts, the landing sound, the slow fall and the cat's up as a thrown toast sees it.

#include "engine/math/Vector2.h"
#include "game/characters/PlayerState.h"

class ButterPaddle;
class PlayerZuri;

class PlayerZuriState : public PlayerState {
public:
    explicit PlayerZuriState(PlayerZuri& cat);

    static constexpr int SLOW_FALL_TASK = 1;

    // Once set it stays: the wall climb reads it as "has touched a ceiling".
    bool JustCollideAbove = false;
    bool JumpHappenedThisFrame = false;
    bool DisassembleThisFrame = false;
    bool EnterDashingThisFrame = false;
    bool AttemptExitDashingThisFrame = false;
    bool IsJumping = false;
    bool IsWallClimbing = false;
    bool EnterWallClimbingThisFrame = false;
    bool IsFloating = false;
    engine::Vector2 ControllerSpeedLastFrame;
    Direction wallClimbDirection = Direction::None;

    void EarlyProcess() override;
    void LateProcess() override;
    void ProcessWhenGravityFlipped() override;

    void ResetGravityMultiplier();
    void TryExitDashing();
    void CancelSlowFallToken();
    void SlowFallForAWhile(float seconds);
    void MuteSFXForAWhile(float seconds);
    void JumpThisFrame();
    void FloatJumpThisFrame();
    bool SetWallClimbing(bool newState);
    void SetWallClimbDirection(Direction direction);
    bool GetCollidingWallScracher() const;
    bool CouldClimbAbove();
    // The butter paddle touched on that side: only while the controller reports the contact, by the
    // matching prop ray, when its collider is tagged "Paddle" and carries a paddle.
    bool TestForPaddleL(ButterPaddle*& paddle);
    bool TestForPaddleR(ButterPaddle*& paddle);
    bool TestForPaddleGround(ButterPaddle*& paddle);
    bool TestForPaddleAbove(ButterPaddle*& paddle);
    engine::Vector2 GetCharacterUp() const;
    engine::Vector2 GetBoundsTop() const;

private:
    PlayerZuri* _zuriPlayer;
    bool _isWallClimbingLastFrame = false;
    bool _jumpHappenedLastFrame = false;
    bool _isCollidingLeftLastFrame = false;
    bool _isCollidingRightLastFrame = false;
    bool _isCollidingAboveLastFrame = false;
    float _sfxMuteTime = 0;
};
