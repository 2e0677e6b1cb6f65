#pragma once
// The toast's state record. It measures its own contacts every frame with four short rays, tracks the
// surface it rests on (glass, butter), and reacts to obstacles: into a wall it stops, faces away and,
// unless the surface lets it slide, hangs a while; into a ceiling it stops and hangs longer; landing
// turns it Idle and pushes it clear of a wall beside it. It also tells when a speed launch ends.

#include "engine/core/Transform.h"
#include "game/characters/PlayerState.h"

#include <cstdint>

class PlayerToast;

class PlayerToastState : public PlayerState {
public:
    explicit PlayerToastState(PlayerToast& toast);

    bool StayOnWall = false;
    bool StayOnGlass = false;
    bool StayOnButter = false;
    bool JustLeaveWall = false;
    bool JustCollideLeft = false;
    bool JustCollideRight = false;
    bool JustCollideAbove = false;
    bool IsJumping = false;
    bool InJumpingFever = false;
    bool JumpHappenedThisFrame = false;
    bool JumpCancelThisFrame = false;
    bool JumpCancelWarnThisFrame = false;
    bool JumpChargeBeginThisFrame = false;
    bool JumpCancelEndThisFrame = false;
    bool HitObstacleThisFrame = false;
    bool ExitDashingWithoutSpeedThisFrame = false;
    bool ExitDashingWhenCollideThisFrame = false;
    bool HitGlassThisFrame = false;
    bool LeaveGlassThisFrame = false;
    bool HitButterThisFrame = false;
    bool IsCollidingLeft = false;
    bool IsCollidingRight = false;
    bool IsCollidingGround = false;
    bool IsCollidingAbove = false;
    bool InAttack = false;
    int64_t DashingFrameCount = -1;
    float LeaveButterTime = 0;
    engine::Ref<engine::Transform> dashingSourceTF;

    void EarlyProcess() override;
    void LateProcess() override;

    void ResetLandCount() { _landCount = 0; }
    void CheckCollidingMaterial(const engine::phys2d::RaycastHit2D& hit);
    void CheckCollidingMaterialOfController(const engine::phys2d::Collider2D* collider);
    void CheckExitDashingByColliding(const engine::phys2d::RaycastHit2D& hit);
    bool StartDashingThisFrame() const;
    void CheckExitDashingWithoutSpeed();
    void MoveToSafeOffsetPos(engine::Vector2 offset);

    bool DashingHappenedThisFrame() const;
    bool IsColliding() const {
        return IsCollidingLeft || IsCollidingRight || IsCollidingGround || IsCollidingAbove;
    }
    int landCount() const { return _landCount; }

private:
    void Stop();
    bool Dashing() const;
    void GlassCheck(bool glass);

    PlayerToast* _toastPlayer;
    bool _jumpHappenedLastFrame = false;
    bool _isCollidingLeftLastFrame = false;
    bool _isCollidingRightLastFrame = false;
    bool _isCollidingAboveLastFrame = false;
    int _landCount = 0;
};
