/*
 * Turns the body controller's contacts into the cat's jump, float, dash and wall-climb flags.
 * EarlyProcess clears one-frame flags and compares contacts with those of the frame before;
 * LateProcess then stores the current ones for the next comparison, so the two must run in that
 * order. Jump, float and climb calls also adjust the controller's gravity multipliers, slow fall
 * or force. A slow fall runs on as a cancellable task, which a landing or a jump ends early.
 */
#include "game/characters/PlayerZuriState.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Task.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/PlayerZuri.h"
#include "game/gadgets/ButterPaddle.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

namespace {

constexpr const char* kScracherTag = "Scracher";
constexpr float kSlowFallFactor = 0.5f;

engine::Task<void> SlowFallTask(engine::Ref<ZuriBodyController> controller, const ZuriCharacter* owner,
                                float seconds, engine::CancellationToken token) {
    // The controller is looked up again after the wait, since it may be gone by then.
    co_await GameUtil::TaskDelay(owner, seconds, token);
    if (ZuriBodyController* body = controller.Get())
        body->SlowFallFactor = 0;
}

} // namespace

PlayerZuriState::PlayerZuriState(PlayerZuri& cat) : PlayerState(cat), _zuriPlayer(&cat) {
    WallClingingTolerance = 0.3f;
    IsJumping = IsWallClimbing = IsFloating = false;
    ResetGravityMultiplier();
}

void PlayerZuriState::ResetGravityMultiplier() {
    if (ZuriBodyController* body = _controller.Get()) {
        body->Parameters.AscentMultiplier = _zuriPlayer->normalAscentMultiplier;
        body->Parameters.FallMultiplier = _zuriPlayer->normalFallMultiplier;
    }
}

// Only raises a request flag, which the next EarlyProcess clears. The contact must lie on the side
// the launch points to: a dash to the RIGHT that brushes a left wall goes on.
void PlayerZuriState::TryExitDashing() {
    if (_zuriPlayer->MovementState.CurrentState != MovementStates::Dashing || !_state)
        return;
    if ((_state->IsCollidingRight && SpeedLaunchDirection == Direction::RIGHT) ||
        (_state->IsCollidingAbove && SpeedLaunchDirection == Direction::UP) ||
        (_state->IsCollidingLeft && SpeedLaunchDirection == Direction::LEFT) ||
        (_state->JustGotGrounded && SpeedLaunchDirection == Direction::DOWN))
        AttemptExitDashingThisFrame = true;
}

void PlayerZuriState::CancelSlowFallToken() {
    GameUtil::CancelToken(_zuriPlayer, SLOW_FALL_TASK);
    // Zeroed here too, because a cancelled task may stop before its own reset and leave the factor
    // at 0.5.
    if (ZuriBodyController* body = _controller.Get())
        body->SlowFallFactor = 0;
}

void PlayerZuriState::SlowFallForAWhile(float seconds) {
    // Ends the earlier wait first, or it would cut this one short: with 2 seconds asked at time 0
    // and again at time 1, the slow fall must last until 3, not 2.
    CancelSlowFallToken();
    if (ZuriBodyController* body = _controller.Get())
        body->SlowFallFactor = kSlowFallFactor;
    SlowFallTask(_controller, _zuriPlayer, seconds, GameUtil::GetToken(_zuriPlayer, SLOW_FALL_TASK)).Forget();
}

void PlayerZuriState::MuteSFXForAWhile(float seconds) {
    // Replaces the earlier end instead of extending it: muting for 2 seconds at 10 gives 12, and a
    // call for 0.5 at 10.5 moves that to 11.
    _sfxMuteTime = engine::Time::time() + seconds;
}

void PlayerZuriState::JumpThisFrame() {
    JumpHappenedThisFrame = true;
    IsJumping = true;
    // A float before this jump may have left the floating multipliers in the controller.
    ResetGravityMultiplier();
    CancelSlowFallToken();
}

// Leaves JumpHappenedThisFrame alone, so unlike a plain jump it does not suppress the next frame's
// side and ceiling checks.
void PlayerZuriState::FloatJumpThisFrame() {
    IsJumping = false;
    IsFloating = true;
    if (ZuriBodyController* body = _controller.Get()) {
        body->Parameters.AscentMultiplier = _zuriPlayer->floatingAscentMultiplier;
        body->Parameters.FallMultiplier = _zuriPlayer->floatingFallMultiplier;
    }
    CancelSlowFallToken();
}

void PlayerZuriState::EarlyProcess() {
    _processTestWallThisFrame = false;
    JumpHappenedThisFrame = false;
    DisassembleThisFrame = false;
    AttemptExitDashingThisFrame = false;
    EnterWallClimbingThisFrame = false;
    if (!_state)
        return;
    // Landing is handled before the early return below, so it counts even on the frame after a
    // jump.
    if (_state->JustGotGrounded) {
        IsFloating = false;
        IsJumping = false;
        ResetGravityMultiplier();
        TryExitDashing();
        CancelSlowFallToken();
    }
    // LateProcess still records the contacts of a skipped frame, so a wall first touched now is
    // not reported as new on the next one.
    if (_jumpHappenedLastFrame || GravityFlippedThisFrame)
        return;
    // Only a fresh contact asks for the dash to end; a wall already touched in the last frame does
    // not ask again here.
    if (_state->IsCollidingLeft && !_isCollidingLeftLastFrame)
        TryExitDashing();
    if (_state->IsCollidingRight && !_isCollidingRightLastFrame)
        TryExitDashing();
    if (_state->IsCollidingAbove && !_isCollidingAboveLastFrame) {
        JustCollideAbove = true;
        TryExitDashing();
    }
}

void PlayerZuriState::LateProcess() {
    if (!_state)
        return;
    if (_zuriPlayer->ConditionState.CurrentState != CharacterConditions::Frozen && _state->JustGotGrounded &&
        engine::Time::time() > _sfxMuteTime)
        if (const ZuriSFX* sfx = _zuriPlayer->sfx.Get())
            sfx->kittyLand.Play(_zuriPlayer->gameObject());
    // Stored without conditions, after EarlyProcess has used the old values; storing them earlier
    // would hide every new contact.
    _isCollidingLeftLastFrame = _state->IsCollidingLeft;
    _isCollidingRightLastFrame = _state->IsCollidingRight;
    _isCollidingAboveLastFrame = _state->IsCollidingAbove;
    _jumpHappenedLastFrame = JumpHappenedThisFrame;
    _isWallClimbingLastFrame = IsWallClimbing;
    // Cleared at the end of the frame, unlike the flags EarlyProcess resets, so a dash flagged
    // before the next EarlyProcess is still visible after it.
    EnterDashingThisFrame = false;
    if (const ZuriBodyController* body = _controller.Get())
        ControllerSpeedLastFrame = body->WorldSpeed();
}

// Returns whether the cat really climbs, which can be false after asking for true. Entry and exit
// work runs only on a change, and a climb recorded at the end of last frame still counts as
// climbing, so leaving it gets the full exit.
bool PlayerZuriState::SetWallClimbing(bool newState) {
    const bool wasClimbing = IsWallClimbing || _isWallClimbingLastFrame;
    IsWallClimbing = newState;
    if (wasClimbing && !newState) {
        _zuriPlayer->SetWallClimb(false);
        _zuriPlayer->MovementState.ChangeState(MovementStates::Idle);
        // DOWN is the neutral value: GetCharacterUp and GetBoundsTop then give the plain up and
        // top.
        SetWallClimbDirection(Direction::DOWN);
        if (const ZuriSFX* sfx = _zuriPlayer->sfx.Get())
            engine::audio::SoundEngine::Get().PostEvent(sfx->climbEnd, _zuriPlayer->gameObject());
        VeskVibration::StopLoop(_zuriPlayer->gameObject(), PlayerType::Duvev);
    } else if (!wasClimbing && newState) {
        const engine::phys2d::RaycastHit2D hit = TestForWall();
        if (hit && GetColliding(hit, kScracherTag)) {
            _zuriPlayer->SetWallClimb(true);
            _zuriPlayer->MovementState.ChangeState(MovementStates::LedgeHanging);
            // Drops the speed the cat arrived with, so that it does not carry into the climb.
            if (ZuriBodyController* body = _controller.Get())
                body->SetForce(Vector2());
            EnterWallClimbingThisFrame = true;
            IsJumping = false;
        } else {
            // The flag was set before the wall was tested, so a missing or wrongly tagged wall has
            // to take it back.
            IsWallClimbing = false;
        }
    }
    return IsWallClimbing;
}

void PlayerZuriState::SetWallClimbDirection(Direction direction) {
    wallClimbDirection = direction;
}

bool PlayerZuriState::GetCollidingWallScracher() const {
    // Reads the stored wall hit without casting again, so the answer is as old as that hit.
    return GetColliding(_wallCastHit, kScracherTag);
}

bool PlayerZuriState::CouldClimbAbove() {
    const engine::phys2d::RaycastHit2D hit = TestForCeiling();
    return hit && GetColliding(hit, kScracherTag);
}

namespace {

// Clears the output first, so a failed test leaves null and not the caller's old pointer. The
// callers' prop tests are arguments and thus run even without contact; `contact` only decides
// whether the hit counts.
bool PaddleOf(bool contact, const engine::phys2d::RaycastHit2D& hit, ButterPaddle*& paddle) {
    paddle = nullptr;
    if (contact && hit && PlayerState::GetColliding(hit, ButterPaddle::TAG))
        paddle = hit.collider->GetComponent<ButterPaddle>();
    return paddle != nullptr;
}

} // namespace

bool PlayerZuriState::TestForPaddleL(ButterPaddle*& paddle) {
    return PaddleOf(_state && _state->IsCollidingLeft, TestForPropStraightL(), paddle);
}

bool PlayerZuriState::TestForPaddleR(ButterPaddle*& paddle) {
    return PaddleOf(_state && _state->IsCollidingRight, TestForPropStraightR(), paddle);
}

bool PlayerZuriState::TestForPaddleGround(ButterPaddle*& paddle) {
    return PaddleOf(_state && _state->IsGrounded(), TestForPropBelow(), paddle);
}

bool PlayerZuriState::TestForPaddleAbove(ButterPaddle*& paddle) {
    return PaddleOf(_state && _state->IsCollidingAbove, TestForPropAbove(), paddle);
}

void PlayerZuriState::ProcessWhenGravityFlipped() {
    PlayerState::ProcessWhenGravityFlipped();
    if (!IsWallClimbing)
        return;
    // Keeps the climb on the same wall when the cat's axes turn. If Right() goes from (1,0) to
    // (-1,0), LEFT gave (1,0) as the cat's up, and RIGHT now gives -(-1,0), the same vector. UP
    // becomes DOWN, and DOWN stays.
    if (wallClimbDirection == Direction::RIGHT)
        SetWallClimbDirection(Direction::LEFT);
    else if (wallClimbDirection == Direction::LEFT)
        SetWallClimbDirection(Direction::RIGHT);
    else if (wallClimbDirection == Direction::UP)
        SetWallClimbDirection(Direction::DOWN);
}

// The climb direction names the side the cat clings to, and its up points away from it: with
// Right() at (1,0), a climb on the RIGHT gives (-1,0).
Vector2 PlayerZuriState::GetCharacterUp() const {
    const Vector2 up = Up();
    const Vector2 right = Right();
    if (IsWallClimbing) {
        if (wallClimbDirection == Direction::LEFT)
            return right;
        if (wallClimbDirection == Direction::RIGHT)
            return -right;
        if (wallClimbDirection == Direction::UP)
            return -up;
    }
    return up;
}

// The cases must match GetCharacterUp, so that the point lies on the side its vector points to:
// LEFT pairs Right() with BoundsRight(). Without a controller the cat's position stands in.
Vector2 PlayerZuriState::GetBoundsTop() const {
    const ZuriBodyController* body = _controller.Get();
    if (!body)
        return Vector2(_zuriPlayer->transform()->position());
    if (IsWallClimbing) {
        if (wallClimbDirection == Direction::LEFT)
            return body->BoundsRight();
        if (wallClimbDirection == Direction::RIGHT)
            return body->BoundsLeft();
        if (wallClimbDirection == Direction::UP)
            return body->BoundsBottom();
    }
    return body->BoundsTop();
}
