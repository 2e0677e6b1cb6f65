/*
 * Turns ray casts and the controller's contacts into the toast's per-frame flags and reacts to
 * them by stopping it, hanging it for a moment, turning it away from a wall or marking the end of
 * a dash. EarlyProcess works in a fixed order: clear the flags, cast, compare with the last frame,
 * settle the surface material, respond to the hit, then decide IsJumping. Each step reads what the
 * earlier ones wrote. LateProcess plays the impact sounds and stores the contacts and the jump
 * flag that the next EarlyProcess compares against, so both must run once per frame in that order.
 */
#include "game/characters/PlayerToastState.h"

#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::phys2d::RaycastHit2D;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

namespace {

constexpr const char* kGlassTag = "Glass";
constexpr const char* kPaddleTag = "Paddle";
constexpr const char* kRotatableTag = "Rotatable";
// Compared with a squared length, so it stands for a speed of 0.1.
constexpr float kStillSpeedSquared = 0.01f;

} // namespace

PlayerToastState::PlayerToastState(PlayerToast& toast) : PlayerState(toast), _toastPlayer(&toast) {
    WallClingingTolerance = 0.3f;
    StayOnGlass = StayOnButter = false;
}

bool PlayerToastState::DashingHappenedThisFrame() const {
    // Compares frame numbers, so the answer expires by itself on the next frame and needs no
    // clearing.
    return DashingFrameCount == engine::Time::frameCount();
}

bool PlayerToastState::Dashing() const {
    return _toastPlayer->MovementState.CurrentState == MovementStates::Dashing;
}

// True on the frame of the jump and on the one after it, which keeps the surface the toast leaves
// from stopping the dash.
bool PlayerToastState::StartDashingThisFrame() const {
    return Dashing() && (JumpHappenedThisFrame || _jumpHappenedLastFrame);
}

void PlayerToastState::CheckExitDashingByColliding(const RaycastHit2D& hit) {
    if (!Dashing() || JumpHappenedThisFrame || _jumpHappenedLastFrame)
        return;
    const engine::Transform* hitTransform = hit.collider ? hit.collider->transform() : nullptr;
    // Touching the object the dash started from does not end it. A hit without a collider counts
    // as null, so it ends the dash only if there is a source to differ from.
    if (hitTransform != dashingSourceTF.Get())
        ExitDashingWhenCollideThisFrame = true;
}

void PlayerToastState::CheckExitDashingWithoutSpeed() {
    // A collision takes precedence, so at most one of the two exit flags is raised in a frame.
    if (!Dashing() || ExitDashingWhenCollideThisFrame)
        return;
    if (const ZuriBodyController* body = _controller.Get();
        body && body->WorldSpeed().sqrMagnitude() < kStillSpeedSquared)
        ExitDashingWithoutSpeedThisFrame = true;
}

// Raises a flag only on a change: glass for three frames gives HitGlassThisFrame on the first and
// nothing on the other two.
void PlayerToastState::GlassCheck(bool glass) {
    if (StayOnGlass && !glass) {
        LeaveGlassThisFrame = true;
        StayOnGlass = false;
    } else if (!StayOnGlass && glass) {
        HitGlassThisFrame = true;
        StayOnGlass = true;
    }
}

void PlayerToastState::CheckCollidingMaterial(const RaycastHit2D& hit) {
    // Glass is settled first because the butter test below needs the current StayOnGlass. Butter
    // is only ever set here; leaving it is handled in EarlyProcess.
    GlassCheck(GetColliding(hit, kGlassTag));
    if (!StayOnButter && !StayOnGlass && !JumpHappenedThisFrame && GetColliding(hit, kPaddleTag)) {
        HitButterThisFrame = true;
        StayOnButter = true;
    }
}

// Used when no ray hit but the controller still stands on something; it updates glass and leaves
// the butter flag as it is.
void PlayerToastState::CheckCollidingMaterialOfController(const engine::phys2d::Collider2D* collider) {
    GlassCheck(collider && collider->gameObject()->CompareTag(kGlassTag));
}

void PlayerToastState::MoveToSafeOffsetPos(Vector2 offset) {
    ZuriBodyController* body = _controller.Get();
    if (!body)
        return;
    const engine::Vector3 position = _toastPlayer->transform()->position();
    const Vector2 safe = body->GetClosestSafePosition(Vector2(position.x, position.y) + offset);
    body->SetTransformPosition(safe);
    engine::Transform* self = _toastPlayer->transform();
    const engine::Vector3 placed = self->position();
    // The safe position is two-dimensional, so depth is put back to 0 after the move.
    self->SetPosition(engine::Vector3(placed.x, placed.y, 0));
}

void PlayerToastState::Stop() {
    HitObstacleThisFrame = true;
    if (ZuriBodyController* body = _controller.Get())
        body->SetForce(Vector2());
}

void PlayerToastState::EarlyProcess() {
    _processTestWallThisFrame = false;
    StayOnWall = JumpCancelThisFrame = JumpCancelWarnThisFrame = JustLeaveWall = false;
    JustCollideLeft = JustCollideRight = JustCollideAbove = JumpCancelEndThisFrame = false;
    HitObstacleThisFrame = ExitDashingWithoutSpeedThisFrame = ExitDashingWhenCollideThisFrame = false;
    HitGlassThisFrame = LeaveGlassThisFrame = HitButterThisFrame = false;

    // Besides the flags, these calls fill the hit fields that the material and dash checks below
    // read, so they must come first.
    IsCollidingAbove = static_cast<bool>(TestForCeiling());
    IsCollidingGround = static_cast<bool>(TestForGround());
    IsCollidingLeft = static_cast<bool>(TestForWallStraightL());
    IsCollidingRight = static_cast<bool>(TestForWallStraightR());

    ZuriBodyController* body = _controller.Get();
    if (!body)
        return;
    const engine::platformer::BodyControllerState& state = body->State;

    // Right after a jump, a dash or a gravity flip, contact changes are not treated as impacts:
    // the Just flags and StayOnWall keep the false they were cleared to.
    if (!_jumpHappenedLastFrame && !DashingHappenedThisFrame() && !GravityFlippedThisFrame) {
        JustCollideLeft = IsCollidingLeft && !_isCollidingLeftLastFrame;
        JustCollideRight = IsCollidingRight && !_isCollidingRightLastFrame;
        // The ceiling edge uses the controller's contact and not the ray, matching what
        // LateProcess stores; the ray only supplies the hit for the tag tests.
        JustCollideAbove = state.IsCollidingAbove && !_isCollidingAboveLastFrame;
        if (!state.IsGrounded()) {
            StayOnWall = IsCollidingLeft || IsCollidingRight;
            JustLeaveWall = (_isCollidingLeftLastFrame && !IsCollidingLeft) ||
                            (_isCollidingRightLastFrame && !IsCollidingRight);
        }
    }

    // One contact decides the material, with ground before left, left before right, and the
    // ceiling after both walls.
    if (IsCollidingGround) {
        // Forgetting the old surface on landing makes a jump from glass to glass raise
        // HitGlassThisFrame again.
        if (state.JustGotGrounded)
            StayOnGlass = StayOnButter = false;
        CheckCollidingMaterial(_groundCastHit);
    } else if (IsCollidingLeft) {
        CheckCollidingMaterial(_wallCastHitStraightL);
    } else if (IsCollidingRight) {
        CheckCollidingMaterial(_wallCastHitStraightR);
    } else if (JustCollideAbove) {
        if (StayOnButter ||
            (!JumpHappenedThisFrame && IsCollidingAbove && GetColliding(_ceilingCastHit, kPaddleTag))) {
            HitButterThisFrame = true;
            StayOnButter = true;
        }
    } else if (state.IsGrounded()) {
        CheckCollidingMaterialOfController(body->StandingOn.Get());
    } else {
        StayOnGlass = StayOnButter = false;
    }

    // Landing outranks walls and ceiling: a toast that hits a corner is handled as grounded and
    // does not hang on the wall.
    if (!state.JustGotGrounded) {
        if (JustCollideLeft) {
            CheckExitDashingByColliding(_wallCastHitStraightL);
            // A dash that has just started and a rotatable surface do not stop the toast. In other
            // cases it loses its force and turns to face away from the wall.
            if (!StartDashingThisFrame() && !GetColliding(_wallCastHitStraightL, kRotatableTag)) {
                Stop();
                if (!StayOnGlass)
                    FreezeForAWhile(_toastPlayer->freezeOnWallDuration);
                _toastPlayer->SetFlipByDirection(Direction::RIGHT);
            }
        } else if (JustCollideRight) {
            CheckExitDashingByColliding(_wallCastHitStraightR);
            if (!StartDashingThisFrame() && !GetColliding(_wallCastHitStraightR, kRotatableTag)) {
                Stop();
                if (!StayOnGlass && !StayOnButter)
                    FreezeForAWhile(_toastPlayer->freezeOnWallDuration);
                _toastPlayer->SetFlipByDirection(Direction::LEFT);
            }
        } else if (JustCollideAbove) {
            CheckExitDashingByColliding(_ceilingCastHit);
            if (GetColliding(_ceilingCastHit, kRotatableTag) || StartDashingThisFrame()) {
                body->SetHorizontalForce(0);
            } else {
                Stop();
                // The timed freeze ends by switching gravity on, so it must not start when gravity
                // was already off for another reason.
                if (body->GravityActive())
                    FreezeForAWhile(_toastPlayer->freezeOnCeilingDuration);
            }
        }
    } else {
        const MovementStates movement = _toastPlayer->MovementState.CurrentState;
        // Floating in jelly and hanging from a ledge keep their movement state when the ground is
        // touched.
        if (movement != MovementStates::SwimmingIdle && movement != MovementStates::LedgeHanging) {
            CheckExitDashingByColliding(_groundCastHit);
            HitObstacleThisFrame = true;
            _toastPlayer->MovementState.ChangeState(MovementStates::Idle);
            body->SetHorizontalForce(0);
            const engine::Vector3 right3 = _toastPlayer->transform()->right();
            const Vector2 right(right3.x, right3.y);
            // Landing against a wall moves the toast one body width away from it. At x = 5 with a
            // width of 1, unrotated and with the wall on the left, the target is 6, and the
            // closest safe position to that is used.
            if (IsCollidingLeft) {
                MoveToSafeOffsetPos(right * body->Width());
                _toastPlayer->SetFlipByDirection(Direction::RIGHT);
            } else if (IsCollidingRight) {
                MoveToSafeOffsetPos(-right * body->Width());
                _toastPlayer->SetFlipByDirection(Direction::LEFT);
            }
        }
    }

    if (HitObstacleThisFrame)
        InAttack = false;
    else
        CheckExitDashingWithoutSpeed();

    // Placed after the material checks so that leaving a wall overrides what they kept.
    if (JustLeaveWall)
        StayOnGlass = StayOnButter = false;

    // The order sets the precedence: a jump wins over everything in this chain, the start of a
    // charge means not jumping even when a wall was left in the same frame, and leaving a wall
    // alone counts as jumping.
    if (JumpHappenedThisFrame)
        IsJumping = true;
    else if (JustLeaveWall || JumpChargeBeginThisFrame)
        IsJumping = !JumpChargeBeginThisFrame;
    else if (state.JustGotGrounded || HitObstacleThisFrame || HitButterThisFrame)
        IsJumping = false;

    // Runs last so that hitting a ceiling ends the jump even on a frame that set it above.
    if (JustCollideAbove)
        IsJumping = false;
}

void PlayerToastState::LateProcess() {
    const ZuriBodyController* body = _controller.Get();
    if (_toastPlayer->ConditionState.CurrentState != CharacterConditions::Frozen && HitObstacleThisFrame &&
        body) {
        const ZuriSFX* sfx = _toastPlayer->sfx.Get();
        if (body->State.JustGotGrounded) {
            // A passive toast makes no sound on its first landing after a reset, when the count is
            // 0; from the second on it is heard. The toast in control is always heard.
            if (sfx && (_toastPlayer->inControl || _landCount > 0))
                sfx->toastLandOnWall.Play(_toastPlayer->gameObject());
            ++_landCount;
        } else if (sfx) {
            sfx->toastSlapIntoWall.Play(_toastPlayer->gameObject());
        }
    }
    _isCollidingLeftLastFrame = IsCollidingLeft;
    _isCollidingRightLastFrame = IsCollidingRight;
    // Taken from the controller, like the value it is compared with in EarlyProcess. Mixing in the
    // ray result would report false ceiling hits whenever the two disagree.
    _isCollidingAboveLastFrame = body && body->State.IsCollidingAbove;
    _jumpHappenedLastFrame = JumpHappenedThisFrame;
}
