/*
 * Turns the toast's jump buttons into charged jumps: a press starts a charge and picks a base
 * force from the surface, holding adds sideways force over time, and the release launches.
 * HandleInput drives this and replays recent presses when the toast hits an obstacle. ThrowOut and
 * SwapJump launch the toast from outside without a charge. The steps talk through one-frame flags
 * in PlayerToastState, which ProcessAbility reads to refresh the force and UpdateAnimator reads to
 * shape the look. Initialization has to find that state first, as most methods return early
 * without it.
 */
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/GameStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriInputManager.h"
#include "game/services/GameSettings.h"
#include "game/services/VeInputManager.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

#include <cmath>

using engine::Vector2;
using engine::Vector3;
using engine::platformer::CharacterConditions;
using engine::platformer::CharacterEvent;
using engine::platformer::CharacterEventTypes;
using engine::platformer::InputButton;
using engine::platformer::MovementStates;
using ButtonStates = InputButton::ButtonStates;

namespace {

// A button that does not exist reads as Off, so callers need no null checks.
ButtonStates StateOf(const std::shared_ptr<InputButton>& button) {
    return button ? button->State : ButtonStates::Off;
}

} // namespace

bool ToastCharacterFlipJump::InDeadState() const {
    return character() && character()->ConditionState.CurrentState == CharacterConditions::Dead;
}

bool ToastCharacterFlipJump::InFrozenState() const {
    return character() && character()->ConditionState.CurrentState == CharacterConditions::Frozen;
}

std::string ToastCharacterFlipJump::HelpBoxText() const {
    return "Charges on a toast-jump press and jumps on its release; also throws the toast off the cat.";
}

// On a character that is not a PlayerToast the state stays null, which switches off input,
// charging and jumping. Gravity comes from the player if it has one, otherwise from a search of
// the character's abilities.
void ToastCharacterFlipJump::Initialization() {
    CharacterAbility::Initialization();
    _playerToast = dynamic_cast<PlayerToast*>(character());
    _toastController = dynamic_cast<ToastController*>(controller());
    _toastState = _playerToast ? _playerToast->ToastState() : nullptr;
    _toastGravity = _playerToast ? _playerToast->characterGravity() : nullptr;
    if (!_toastGravity && character())
        _toastGravity = character()->FindAbility<ZuriCharacterGravity>();
    UpdateControlScheme();
    _zuriInputManager = dynamic_cast<ZuriInputManager*>(inputManager());
}

void ToastCharacterFlipJump::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    _zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void ToastCharacterFlipJump::InitializeAnimatorParameters() {}

void ToastCharacterFlipJump::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("InputBufferDuration", InputBufferDuration);
    settings.Read("JumpForce", JumpForce);
    settings.Read("JumpForceGlass", JumpForceGlass);
    settings.Read("JumpForceGlassVertical", JumpForceGlassVertical);
    settings.Read("JumpForceButter", JumpForceButter);
    settings.Read("LaunchForce", LaunchForce);
    settings.Read("jumpChargeSFXDelay", jumpChargeSFXDelay);
    settings.Read("jumpChargeCD", jumpChargeCD);
    settings.Read("jumpChargeMaxDistance", jumpChargeMaxDistance);
    settings.Read("jumpChargeMaxTime", jumpChargeMaxTime);
    settings.Read("jumpChargeCurve", jumpChargeCurve);
    settings.Read("jumpCancelTime", jumpCancelTime);
    settings.Read("jumpCancelWarnTime", jumpCancelWarnTime);
    // The index of the chosen name is cast straight to the enum, so the names must stay in the
    // order of its values.
    int mode = static_cast<int>(ForceMode);
    if (settings.ReadChoice("ForceMode", mode, {"AddForce", "SetForce"}))
        ForceMode = static_cast<ForceModes>(mode);
    settings.Read("MovingPlatformsJumpCollisionOffDuration", MovingPlatformsJumpCollisionOffDuration);
    settings.Read("jumpButtonJumps", jumpButtonJumps);
    // Zero is allowed: an InputBufferDuration of 0 turns the buffer off, and a jumpChargeMaxTime
    // of 0 gives full charge at once.
    for (const float value : {InputBufferDuration, jumpChargeSFXDelay, jumpChargeCD, jumpChargeMaxTime,
                              jumpCancelTime, jumpCancelWarnTime, MovingPlatformsJumpCollisionOffDuration})
        settings.Require("durations", value >= 0, "must not be negative");
}

// Sideways direction of the left button after input mirroring and gravity are applied. With
// movementXMod 1 and Sign 1 it is -1; with Sign -1 it becomes 1, so the same button turns the
// toast the other way. RightDirection is its exact opposite.
float ToastCharacterFlipJump::LeftDirection() const {
    const float sign = _toastGravity ? _toastGravity->Sign : 1.0f;
    return sign * -VeInputManager::movementXMod;
}

float ToastCharacterFlipJump::RightDirection() const {
    const float sign = _toastGravity ? _toastGravity->Sign : 1.0f;
    return VeInputManager::movementXMod * sign;
}

// Flips only when the facing disagrees with the sign of the direction. A direction of 0, which the
// plain jump buttons pass, leaves the facing alone.
void ToastCharacterFlipJump::FaceBy(float direction) {
    if (!character())
        return;
    if ((direction < 0 && character()->IsFacingRight) || (direction > 0 && !character()->IsFacingRight)) {
        if (_playerToast)
            _playerToast->InstantFlip();
        else
            character()->Flip();
    }
}

bool ToastCharacterFlipJump::Grounded() const {
    return controller() && controller()->State.IsGrounded();
}

// Jump launches the way the toast faces, so a wall jump is allowed only with the wall at its back:
// wall on the left and facing right, or the mirror case.
bool ToastCharacterFlipJump::FacingAwayFromWall() const {
    if (!_toastState || !character())
        return false;
    const bool right = character()->IsFacingRight;
    return (_toastState->IsCollidingLeft && right) || (_toastState->IsCollidingRight && !right);
}

// Includes the frame of contact as well as the stay that follows, so a jump in that first frame
// already counts as one from glass.
bool ToastCharacterFlipJump::OnGlass() const {
    return _toastState && (_toastState->StayOnGlass || _toastState->HitGlassThisFrame);
}

void ToastCharacterFlipJump::HandleInput() {
    if (!_toastState)
        return;
    // An immutable toast loses a charge in progress and takes no input. The flags below are not
    // cleared on this path.
    if (_playerToast && _playerToast->IsImmutable) {
        if (_isCharging) {
            _toastState->JumpCancelThisFrame = true;
            _isCharging = false;
        }
        return;
    }
    // Cleared before the permission test, so the flags of an earlier jump do not linger when the
    // toast may no longer jump.
    _toastState->JumpHappenedThisFrame = false;
    _toastState->JumpChargeBeginThisFrame = false;
    if (!JumpConditionMatched() || !_zuriInputManager)
        return;
    ZuriInputManager& input = *_zuriInputManager.Get();
    const float left = LeftDirection();
    const float right = RightDirection();

    // One jump button's state to its handler; false while the button is off.
    auto dispatch = [this](ButtonStates state, float direction) {
        switch (state) {
        case ButtonStates::ButtonUp:
            OnButtonTrigger(direction);
            return true;
        case ButtonStates::ButtonPressed:
            OnButtonHold();
            return true;
        case ButtonStates::ButtonDown:
            OnButtonDown(direction);
            return true;
        case ButtonStates::Off:
            break;
        }
        return false;
    };
    // Both side buttons are handled before either result is tested, so using one does not swallow
    // an edge of the other.
    const bool jumpLeft = dispatch(StateOf(input.ToastJumpLeftButton), left);
    const bool jumpRight = dispatch(StateOf(input.ToastJumpRightButton), right);
    // The plain jump button counts only while neither side button is in use.
    if (!jumpLeft && !jumpRight && !dispatch(StateOf(input.ToastJumpButton), 0) && jumpButtonJumps)
        dispatch(StateOf(input.JumpButton), 0);

    // Turning without a jump works on the ground only. The toggle goes first, so a side button
    // pressed in the same frame has the last word, and left wins over right.
    if (Grounded()) {
        const bool toggle = StateOf(input.ToastDirectionToggleButton) == ButtonStates::ButtonDown;
        if (toggle) {
            if (_playerToast && _playerToast->sfx)
                _playerToast->sfx->toastSwitchDirection.Play(gameObject());
            FaceBy(character()->IsFacingRight ? -1.0f : 1.0f);
        }
        if (StateOf(input.ToastDirectionLeftButton) == ButtonStates::ButtonDown) {
            FaceBy(left);
            if (_playerToast && _playerToast->sfx)
                _playerToast->sfx->toastSwitchDirection.Play(gameObject());
        } else if (StateOf(input.ToastDirectionRightButton) == ButtonStates::ButtonDown) {
            FaceBy(right);
            if (_playerToast && _playerToast->sfx)
                _playerToast->sfx->toastSwitchDirection.Play(gameObject());
        }
    }
    // Comes last, after this frame's button edges have been handled and may already have started a
    // charge or a jump.
    CheckInputBuffer();
}

// Replays input given shortly before the toast hit something, so a slightly early press still
// works. A hit that ends a dash is excluded, and so is one too soon after the last jump, whose own
// press would otherwise be replayed.
void ToastCharacterFlipJump::CheckInputBuffer() {
    if (InputBufferDuration <= 0 || !_toastState->HitObstacleThisFrame ||
        _toastState->ExitDashingWhenCollideThisFrame ||
        engine::Time::time() - _lastJumpAt <= InputBufferDuration)
        return;
    ZuriInputManager& input = *_zuriInputManager.Get();
    // The buttons keep their edges in unscaled time.
    const float now = engine::Time::unscaledTime();
    const std::pair<const std::shared_ptr<InputButton>*, float> buttons[] = {
        {&input.ToastJumpButton, 0.0f},
        {&input.ToastJumpLeftButton, LeftDirection()},
        {&input.ToastJumpRightButton, RightDirection()}};
    for (const auto& [button, direction] : buttons) {
        if (!*button)
            continue;
        // With a buffer of 0.2, a press 0.15 s ago and a release 0.05 s ago both count, so the
        // charge starts and the jump follows at once. If the button is still held, its last
        // release is older than the press and only the charge starts.
        const float sincePress = now - (*button)->LastButtonDownAt;
        const float sinceRelease = now - (*button)->LastButtonUpAt;
        if (sincePress < InputBufferDuration)
            OnButtonDown(direction);
        if (sinceRelease < sincePress && sinceRelease < InputBufferDuration)
            OnButtonTrigger(direction);
    }
}

// Starts a charge if the toast has something to push off from. Turning comes first, so on the
// ground a side button still changes the facing during a charge that is already running.
void ToastCharacterFlipJump::OnButtonDown(float direction) {
    if (!_toastState)
        return;
    if (direction != 0 && Grounded())
        FaceBy(direction);
    if (_isCharging || _toastState->IsJumping)
        return;
    const MovementStates movement = character()->MovementState.CurrentState;
    // Ground, butter and ledges do regardless of facing; a wall needs the toast to face away from
    // it.
    const bool begins = Grounded() || _toastState->StayOnButter || movement == MovementStates::LedgeHanging ||
                        (_toastState->StayOnWall && FacingAwayFromWall());
    if (!begins)
        return;
    _toastState->JumpChargeBeginThisFrame = true;
    _isCharging = true;
    CalculateJumpForce();
    // Drops the delayed call of an earlier charge, which could otherwise fire during this one and
    // sound too soon.
    chargeFXTween.Cancel();
    chargeFXTween = engine::TweenEngine::Get()
                        .DelayedCall(gameObject(), jumpChargeSFXDelay, [this] { CheckChargeSFX(); })
                        .id();
    // Off the ground the vertical movement stops, so the toast does not slide on while charging. A
    // brief freeze follows, except on butter, glass or a ledge.
    if (!Grounded()) {
        controller()->SetVerticalForce(0);
        if (!_toastState->StayOnButter && !_toastState->StayOnGlass && !_toastState->HitGlassThisFrame &&
            movement != MovementStates::LedgeHanging && _playerToast)
            _toastState->FreezeForAWhile(_playerToast->freezeBeforeChargeDuration);
    }
}

// Runs jumpChargeSFXDelay after the press. A quick tap has ended its charge by then, so it makes
// no charge sound and starts no vibration loop.
void ToastCharacterFlipJump::CheckChargeSFX() {
    if (!_isCharging || GameLauncher::InLoadingState)
        return;
    // No pad here reports a hard-pressed trigger, so the sound and the loop always start.
    if (_playerToast) {
        if (_playerToast->sfx)
            _playerToast->sfx->toastChargeBegin.Play(_playerToast->gameObject());
        VeskVibration::SimpleLoop(_playerToast->gameObject(), PlayerType::Toast);
    }
}

// Picks the base force from the surface and restarts the charge clock. ProcessAbility calls it
// too, so a change of surface during a charge resets both the growth and the time limit.
void ToastCharacterFlipJump::CalculateJumpForce() {
    if (!_toastState)
        return;
    _chargingForce = Vector2();
    const bool fever = _toastState->InJumpingFever;
    // During fever the full charge distance is added up front: a JumpForce.x of 5 and a
    // jumpChargeMaxDistance of 3 give 8. OnButtonHold then adds no more.
    auto plain = [&] {
        Vector2 force = JumpForce;
        if (fever)
            force.x = JumpForce.x + jumpChargeMaxDistance;
        return force;
    };
    // The order matters: a wall wins over the ground, and the ground over butter. With none of
    // them the force stays zero.
    if (_toastState->StayOnWall)
        _chargingForce = OnGlass() ? JumpForceGlass : plain();
    else if (Grounded())
        _chargingForce = OnGlass() ? JumpForceGlassVertical : plain();
    else if (_toastState->StayOnButter)
        _chargingForce = _toastState->IsCollidingGround ? JumpForce : JumpForceButter;
    // With time 10, jumpChargeCD 0.1, jumpCancelTime 2 and jumpCancelWarnTime 0.5, growth starts
    // at 10.1, the warning comes after 11.6 and the charge lapses after 12.1.
    _chargingCDTimestamp = engine::Time::time() + jumpChargeCD;
    _cancelTimestamp = _chargingCDTimestamp + jumpCancelTime;
    _cancelWarnTimestamp = _cancelTimestamp - jumpCancelWarnTime;
    // Growth is always worked out from this starting value, so it does not pile up from frame to
    // frame.
    _chargingForceBegin = _chargingForce;
    _chargeLerp = fever ? 1.0f : 0.0f;
}

void ToastCharacterFlipJump::OnButtonHold() {
    if (!_isCharging || !_toastState)
        return;
    const float now = engine::Time::time();
    // Setting the timestamp to 0 marks the warning as given, so it is raised once per charge.
    if (_cancelWarnTimestamp > 0 && now > _cancelWarnTimestamp) {
        _toastState->JumpCancelWarnThisFrame = true;
        _cancelWarnTimestamp = 0;
    }
    // A charge held too long is dropped. The later release then finds no charge and takes the
    // cancel path in OnButtonTrigger.
    if (now > _cancelTimestamp) {
        _toastState->JumpCancelThisFrame = true;
        _isCharging = false;
        StopLoop();
    }
    // No pad here reports a hard-pressed trigger: the charge grows with time alone.
    if (_toastState->StayOnGlass || _toastState->IsCollidingAbove || _toastState->InJumpingFever ||
        !_isCharging || now < _chargingCDTimestamp)
        return;
    // The tiny span avoids dividing by zero when no charge time is set.
    const float span = jumpChargeMaxTime > 0 ? jumpChargeMaxTime : 1e-6f;
    // Halfway through the charge time the curve is read at 0.5. If it returns 0.5 and
    // jumpChargeMaxDistance is 4, the sideways force is 2 above its start. The vertical part does
    // not grow.
    _chargeLerp = std::clamp((now - _chargingCDTimestamp) / span, 0.0f, 1.0f);
    _chargingForce.x = _chargingForceBegin.x + jumpChargeCurve.Evaluate(_chargeLerp) * jumpChargeMaxDistance;
}

void ToastCharacterFlipJump::OnButtonTrigger(float direction) {
    if (!_toastState)
        return;
    if (direction != 0 && Grounded())
        FaceBy(direction);
    if (_isCharging) {
        // Footing is tested again because the toast may have lost it during the charge. The charge
        // is then discarded without a jump.
        const bool jumps = Grounded() || (_toastState->StayOnWall && FacingAwayFromWall()) ||
                           (!_toastState->StayOnWall &&
                            character()->MovementState.CurrentState == MovementStates::LedgeHanging);
        if (jumps)
            Jump(_chargingForce);
        _isCharging = false;
    } else {
        // A release with no charge behind it, for example after a timeout. ProcessAbility answers
        // this flag by recalculating the force.
        _toastState->JumpCancelEndThisFrame = true;
    }
}

void ToastCharacterFlipJump::ApplyForce(Vector2 force) {
    if (ForceMode == ForceModes::SetForce)
        controller()->SetForce(force);
    else
        controller()->AddForce(force);
}

// Performs the jump with a force whose x is a speed and whose y is a height. Sounds and platform
// ties are dealt with first because they depend on the surface, which ResetJumpState forgets
// further down.
void ToastCharacterFlipJump::Jump(Vector2 inputForce) {
    if (!_toastState || !controller())
        return;
    engine::GameObject* toastObject = _playerToast ? _playerToast->gameObject() : gameObject();
    ZuriSFX* sfx = _playerToast ? _playerToast->sfx.Get() : nullptr;
    if (OnGlass()) {
        if (sfx) {
            sfx->toastJumpOnGlass.Play(toastObject);
            sfx->toastChargeCancel.Play(toastObject);
        }
        VeskVibration::UnregisterLoop(toastObject, PlayerType::Toast);
        VeskVibration::Light(5, PlayerType::Toast);
    } else {
        if (sfx)
            sfx->toastChargeCancel.Play(toastObject);
        VeskVibration::UnregisterLoop(toastObject, PlayerType::Toast);
        // Above the plain JumpForce.x the jump counts as charged: with JumpForce.x at 5, a force
        // of 5.5 gets the stronger sound and vibration.
        if (std::fabs(inputForce.x) > JumpForce.x) {
            if (sfx)
                sfx->toastChargeJump.Play(toastObject);
            VeskVibration::Medium(5, PlayerType::Toast);
        } else {
            if (sfx)
                sfx->toastJump.Play(toastObject);
            VeskVibration::Light(5, PlayerType::Toast);
        }
    }
    DetachFromMovingPlatform();

    engine::platformer::Character& owner = *character();
    owner.MovementState.ChangeState(MovementStates::WallJumping);
    CharacterEvent::Trigger(&owner, CharacterEventTypes::WallJump);
    owner.ConditionState.ChangeState(CharacterConditions::Normal);
    // Gravity may be off while the toast hangs or sticks, and the launch speed below is worked out
    // on the assumption that it acts.
    controller()->GravityActive(true);
    controller()->SlowFallFactor = 0;

    const float facing = owner.IsFacingRight ? 1.0f : -1.0f;
    // Air control has to point the way the toast is launched.
    if (auto* movement = owner.FindAbility<engine::platformer::CharacterHorizontalMovement>())
        movement->AirControlDirection = facing;
    const float gravity = std::fabs(controller()->Parameters.Gravity);
    // The launch speed for a height h is sqrt(2 * h * g): a y of 2 under a gravity of 25 gives 10.
    ApplyForce(Vector2(inputForce.x * facing, std::sqrt(2 * std::fabs(inputForce.y) * gravity)));

    PlayAbilityStartFeedbacks();
    // Must be set before ResetJumpState, which checks it to record when the toast jumped off
    // butter.
    _toastState->JumpHappenedThisFrame = true;
    _toastState->InAttack = true;
    RecordLastJump();
    ResetJumpState();
    // ResetJumpState has just cleared the fever, so it can only be raised again after that call.
    // ProcessAbility ends it at the timestamp set here.
    if (_chargeSpecialPressed) {
        _chargeSpecialPressed = false;
        _toastState->InJumpingFever = true;
    }
    if (_toastState->InJumpingFever)
        _cancelChargeFeverTimestamp = engine::Time::time() + jumpChargeFeverTime;
    if (OnWallJump)
        OnWallJump();
    // Thrown and swapped launches are not counted; only this method adds to the total.
    ++GameStats::ToastJumpTimes;
}

// Does nothing unless the toast stands on one of the two kinds of moving platform. Their
// collisions go off for a while so the platform cannot catch the toast again as it leaves.
void ToastCharacterFlipJump::DetachFromMovingPlatform() {
    engine::platformer::BodyController* body = controller();
    if (!body)
        return;
    const engine::phys2d::Collider2D* standing = body->StandingOn.Get();
    if (!standing)
        return;
    const engine::LayerMask moving = body->MovingPlatformMask | body->MovingOneWayPlatformMask;
    if (!moving.Contains(standing->gameObject()->layer()))
        return;
    body->CollisionsOffWithMovingPlatforms(MovingPlatformsJumpCollisionOffDuration);
    body->DetachFromMovingPlatform();
}

// Clears ignored colliders and detaches whatever the toast stands on, without the timed collision
// break of a normal jump.
void ToastCharacterFlipJump::CleanUpMovingPlatformOnThrowOut() {
    engine::platformer::BodyController* body = controller();
    if (!body)
        return;
    body->ClearIgnoreCollider();
    body->DetachFromMovingPlatform();
}

// Launches the toast along a direction given by the caller, with no charge and no test of footing.
void ToastCharacterFlipJump::ThrowOut(Vector2 launchDirection) {
    if (!controller() || !character())
        return;
    CleanUpMovingPlatformOnThrowOut();
    engine::platformer::Character& owner = *character();
    owner.MovementState.ChangeState(MovementStates::WallJumping);
    CharacterEvent::Trigger(&owner, CharacterEventTypes::WallJump);
    owner.ConditionState.ChangeState(CharacterConditions::Normal);
    controller()->GravityActive(true);
    controller()->SlowFallFactor = 0;
    if (_playerToast)
        _playerToast->CheckAndProcessInGZone(_playerToast->transform()->position());
    const float sign = _toastGravity ? _toastGravity->Sign : 1.0f;
    // LaunchForce.y is a height and must not be negative: 4.5 under a gravity of 25 gives a speed
    // of 15. The length of launchDirection scales that speed, and a gravity Sign of -1 reverses
    // it.
    const float speed = std::sqrt(2 * LaunchForce.y * std::fabs(controller()->Parameters.Gravity));
    ApplyForce(launchDirection * (speed * sign));
    PlayAbilityStartFeedbacks();
    // Only a toast under control gets the jump and attack flags; otherwise the launch is mere
    // movement.
    if (_toastState && _playerToast && _playerToast->CanProssess() && _playerToast->inControl) {
        _toastState->JumpHappenedThisFrame = true;
        _toastState->InAttack = true;
    }
    RecordLastJump();
    if (OnWallJump)
        OnWallJump();
}

// Relaunches a toast whose jump was interrupted by a swap. The old force only chooses between two
// strengths: with JumpForce.x 5 and jumpChargeMaxDistance 3, an old x of 4.9 gives 5 and one of
// 5.5 gives 8. Height starts afresh from JumpForce.y, and the force replaces the current one
// whatever ForceMode says.
void ToastCharacterFlipJump::SwapJump(Vector2 orgForce, bool facingRight) {
    if (!controller() || !character())
        return;
    const float facing = facingRight ? 1.0f : -1.0f;
    if (auto* movement = character()->FindAbility<engine::platformer::CharacterHorizontalMovement>())
        movement->AirControlDirection = facing;
    float x = JumpForce.x;
    if (std::fabs(orgForce.x) > JumpForce.x)
        x += jumpChargeMaxDistance;
    const float gravity = std::fabs(controller()->Parameters.Gravity);
    controller()->SetForce(Vector2(facing * x, std::sqrt(2 * JumpForce.y * gravity)));
}

void ToastCharacterFlipJump::HitObstacleTopFacing(Vector3 direction) {
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(character()))
        look->TopFacing(direction);
}

// Forgets the charge, the fever and the surface the toast was on. Anything that still needs those
// must read them before calling this.
void ToastCharacterFlipJump::ResetJumpState() {
    _isCharging = false;
    if (!_toastState)
        return;
    // Stamped only when a jump caused the departure, not when the state is reset for another
    // reason.
    if (_toastState->StayOnButter && _toastState->JumpHappenedThisFrame)
        _toastState->LeaveButterTime = engine::Time::time();
    _toastState->InJumpingFever = false;
    _toastState->StayOnGlass = false;
    _toastState->StayOnButter = false;
}

void ToastCharacterFlipJump::RecordLastJump() {
    _lastJumpAt = engine::Time::time();
}

// Stops the vibration and the pending charge sound but leaves the charge itself running; callers
// that end the charge clear _isCharging themselves.
void ToastCharacterFlipJump::StopLoop() {
    if (_playerToast)
        VeskVibration::StopLoop(_playerToast->gameObject(), PlayerType::Toast);
    chargeFXTween.Cancel();
}

// The loop is stopped explicitly because ResetJumpState clears the charge but not its vibration.
void ToastCharacterFlipJump::DisableOnLostControl() {
    if (_playerToast)
        StopLoop();
    PermitAbility(false);
    ResetJumpState();
}

// Any scheme other than 0 or 1 keeps the current choice.
void ToastCharacterFlipJump::UpdateControlScheme() {
    const int scheme = GameSettings::instance()->ToastControlScheme;
    if (scheme == 0)
        _useShoulderJump = true;
    else if (scheme == 1)
        _useShoulderJump = false;
}

// Reports a jump button released in this frame as a direction: -1 for left, 1 for right or the
// plain button, 0 for none. If several are released together, the plain button wins, then left.
float ToastCharacterFlipJump::GetSwapBufferJumpDirection() const {
    if (!_zuriInputManager)
        return 0;
    const ZuriInputManager& input = *_zuriInputManager.Get();
    if (StateOf(input.ToastJumpButton) == ButtonStates::ButtonUp)
        return 1;
    if (StateOf(input.ToastJumpLeftButton) == ButtonStates::ButtonUp)
        return -1;
    if (StateOf(input.ToastJumpRightButton) == ButtonStates::ButtonUp)
        return 1;
    return 0;
}

// Any condition but Normal blocks input, so a toast frozen in mid-swap cannot start a charge.
bool ToastCharacterFlipJump::JumpConditionMatched() const {
    return AbilityAuthorized() && character() &&
           character()->ConditionState.CurrentState == CharacterConditions::Normal;
}

void ToastCharacterFlipJump::ProcessAbility() {
    if (!AbilityAuthorized() || !_toastState)
        return;
    // The surface may have changed, so the base force is chosen again. A hit in the same frame as
    // a jump is left out, since that jump has already used its force.
    if ((_toastState->HitObstacleThisFrame && !_toastState->JumpHappenedThisFrame) ||
        _toastState->HitGlassThisFrame || _toastState->LeaveGlassThisFrame ||
        _toastState->JumpCancelEndThisFrame)
        CalculateJumpForce();
    if (_toastState->InJumpingFever && engine::Time::time() > _cancelChargeFeverTimestamp) {
        // The fever flag goes down first, so the new force no longer includes the bonus.
        _toastState->InJumpingFever = false;
        CalculateJumpForce();
    }
    // Keeps an idle toast on the ground from sliding on with leftover sideways speed.
    if (!_toastState->IsJumping && (_toastState->IsCollidingGround || Grounded()) &&
        character()->MovementState.CurrentState == MovementStates::Idle)
        controller()->SetHorizontalForce(0);
}

// Turns this frame's flags into poses and stretches. Landing, charge and jump are handled in that
// order, so when a buffered press fires on the landing frame the later effect is applied last.
void ToastCharacterFlipJump::UpdateAnimator() {
    ToastPlayerAnimation* look = ToastPlayerAnimation::Of(character());
    if (!look || !AbilityInitialized() || !_toastState || !controller())
        return;
    const CharacterConditions condition = character()->ConditionState.CurrentState;
    // A dead or frozen toast keeps the look it has.
    if (condition == CharacterConditions::Dead || condition == CharacterConditions::Frozen)
        return;
    const engine::Transform* own = character()->transform();
    if (_toastState->HitObstacleThisFrame || _toastState->ExitDashingWhenCollideThisFrame) {
        if (_toastState->JustCollideLeft || _toastState->JustCollideRight)
            HitObstacleTopFacing(-own->right());
        else if (_toastState->JustCollideAbove)
            HitObstacleTopFacing(own->up());
        else if (controller()->State.JustGotGrounded)
            HitObstacleTopFacing(-own->up());
        look->EndSpin();
        look->ResetStretch();
        look->LandStretch();
        look->HitObstacle();
    }
    if (_toastState->JumpChargeBeginThisFrame) {
        // Removes the landing stretch that may have been applied just above, so the squash starts
        // from the normal shape.
        look->ResetStretch();
        look->SquashDown();
    }
    if (_toastState->JumpHappenedThisFrame) {
        look->JumpStretch();
        // Where the toast is at this moment decides between the ground spin and the wall spin.
        if (Grounded())
            look->GroundJumpSpin(character()->IsFacingRight);
        else
            look->WallJumpSpin(character()->IsFacingRight);
    }
    if (_toastState->JumpCancelThisFrame)
        look->LandStretch();
}

void ToastCharacterFlipJump::ResetAbility() {
    ResetJumpState();
}
