/*
 * Runs the cat's climb in two steps per frame that share the climbing flag and direction kept in
 * PlayerZuriState. EarlyProcessAbility decides whether a climb starts, changes surface or ends,
 * and notes when the player holds away from the surface. ProcessAbility then applies the crawl
 * force, facing and walking effects, and ends the climb on landing or when holding away has lasted
 * long enough. The early step must come first, because it clears and sets the cancel flag that the
 * later one reads.
 */
#include "game/characters/abilities/ZuriCharacterWallClimb.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::MovementStates;

void ZuriCharacterWallClimb::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

// The climb reads its steering through this method and its vertical twin, so a subclass can
// replace the source. Without an input manager both give 0, which passes no threshold.
float ZuriCharacterWallClimb::_horizontalDirection() const {
    const engine::platformer::InputManager* input = inputManager();
    return input ? input->PrimaryMovement.x : 0;
}

float ZuriCharacterWallClimb::_verticalDirection() const {
    const engine::platformer::InputManager* input = inputManager();
    return input ? input->PrimaryMovement.y : 0;
}

bool ZuriCharacterWallClimb::_isCollidingLeft() const {
    return controller() && controller()->State.IsCollidingLeft;
}
bool ZuriCharacterWallClimb::_isCollidingRight() const {
    return controller() && controller()->State.IsCollidingRight;
}
bool ZuriCharacterWallClimb::_isCollidingAbove() const {
    return controller() && controller()->State.IsCollidingAbove;
}
bool ZuriCharacterWallClimb::_isGrounded() const {
    return controller() && controller()->State.IsGrounded();
}

// Needs contact and a firm push on the same side: at h = -0.5 against a left wall no climb starts,
// at -0.7 it does.
bool ZuriCharacterWallClimb::ShouldWallClimbLeft() const {
    return _isCollidingLeft() && _horizontalDirection() < -MOVE_H_TH;
}

bool ZuriCharacterWallClimb::ShouldWallClimbRight() const {
    return _isCollidingRight() && _horizontalDirection() > MOVE_H_TH;
}

// Only collects time; the climb itself goes on until ProcessAbility compares the sum with
// CancelWallClimbDuration. With frames of 0.02 s and a limit of 0.3, that takes about 16 frames of
// holding away.
void ZuriCharacterWallClimb::ActiveCancelWallClimbing() {
    _inputingActiveCancel = true;
    _accumulate += engine::Time::deltaTime();
}

void ZuriCharacterWallClimb::EarlyProcessAbility() {
    CharacterAbility::EarlyProcessAbility();
    _inputingActiveCancel = false;
    PlayerZuri* cat = cat_.Get();
    PlayerZuriState* state = cat ? cat->ZuriState() : nullptr;
    engine::platformer::BodyController* body = controller();
    if (!state || !body || !AbilityAuthorized())
        return;
    const float h = _horizontalDirection();
    const float v = _verticalDirection();
    // Shifts the body in world axes. Callers negate x for a left wall, so the hop goes toward the
    // side where the wall was.
    const auto Hop = [body](float x, float y) {
        const engine::Vector3 p = body->transform()->position();
        body->SetTransformPosition(engine::Vector2(p.x + x, p.y + y));
    };
    if (!state->IsWallClimbing) {
        // Forgets the last climb's walking, so the first moving frame of a new climb counts as a
        // start in UpdateWalingState.
        _lastFlagWalking = false;
        if (ShouldWallClimbLeft()) {
            if (state->SetWallClimbing(true))
                state->SetWallClimbDirection(Direction::LEFT);
        } else if (ShouldWallClimbRight() && state->SetWallClimbing(true)) {
            state->SetWallClimbDirection(Direction::RIGHT);
        }
        return;
    }
    Direction direction = state->wallClimbDirection;
    if (direction == Direction::LEFT || direction == Direction::RIGHT) {
        // The local copy changes along with the state, so the ceiling block below runs in this
        // same frame and can already pass the cat to a side wall it touches and pushes into.
        if (state->JustCollideAbove && v > MOVE_V_TH && state->CouldClimbAbove()) {
            state->SetWallClimbDirection(Direction::UP);
            direction = Direction::UP;
        } else if (direction == Direction::RIGHT) {
            // Holding away returns before the wall tests, so in such a frame the climb can't end
            // through them or hop.
            if (h < -MOVE_H_TH) {
                ActiveCancelWallClimbing();
                return;
            }
            // The wall has ended beside the cat: with the default offsets, a cat at (4, 7) is put
            // at (4.5, 7.5), up and over the edge.
            if (!state->TestForWall(true)) {
                state->SetWallClimbing(false);
                Hop(EndClimbOffsetX, EndClimbOffsetY);
                return;
            }
            // There is still a wall, but no scratcher on it, so the cat lets go without a hop.
            if (!state->GetCollidingWallScracher())
                state->SetWallClimbing(false);
            return;
        } else {
            if (h > MOVE_H_TH) {
                ActiveCancelWallClimbing();
                return;
            }
            if (!state->TestForWall(false)) {
                state->SetWallClimbing(false);
                Hop(-EndClimbOffsetX, EndClimbOffsetY);
                return;
            }
            if (!state->GetCollidingWallScracher())
                state->SetWallClimbing(false);
            return;
        }
    }
    if (direction == Direction::UP) {
        if (v < -MOVE_V_TH) {
            ActiveCancelWallClimbing();
            return;
        }
        if (!state->CouldClimbAbove()) {
            state->SetWallClimbing(false);
            return;
        }
        if (_isCollidingRight() && h > MOVE_H_TH)
            state->SetWallClimbDirection(Direction::RIGHT);
        else if (_isCollidingLeft() && h < -MOVE_H_TH)
            state->SetWallClimbDirection(Direction::LEFT);
    }
}

void ZuriCharacterWallClimb::FaceRight(bool right) {
    if (PlayerZuri* cat = cat_.Get(); cat && cat->IsFacingRight != right)
        cat->Flip();
}

void ZuriCharacterWallClimb::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    PlayerZuriState* state = cat ? cat->ZuriState() : nullptr;
    engine::platformer::BodyController* body = controller();
    if (!state || !body || !AbilityAuthorized())
        return;
    const float h = _horizontalDirection();
    const float v = _verticalDirection();
    if (state->IsWallClimbing) {
        // Without a character gravity the sign counts as 1, which keeps the push-in climb below
        // available.
        const float sign = cat->characterGravity() ? cat->characterGravity()->Sign : 1;
        switch (state->wallClimbDirection) {
        case Direction::UP:
            // Any nonzero input crawls and counts as walking, but turning waits for the threshold:
            // at h = 0.3 the cat moves and keeps its facing.
            _flagWalking = h != 0;
            body->SetHorizontalForce(MovementSpeed * h);
            // Upside down on the ceiling the facing is mirrored.
            if (h > MOVE_H_TH)
                FaceRight(false);
            else if (h < -MOVE_H_TH)
                FaceRight(true);
            UpdateWalingState();
            break;
        case Direction::RIGHT:
        case Direction::LEFT: {
            const bool right = state->wallClimbDirection == Direction::RIGHT;
            _flagWalking = v != 0;
            body->SetVerticalForce(MovementSpeed * v);
            const bool pushingIn = right ? h > MOVE_H_TH : h < -MOVE_H_TH;
            // Pushing into the wall climbs at full speed and replaces the force set above: with a
            // speed of 4, v = 0 and h = 0.8 on a right wall, the force goes from 0 to 4. It even
            // wins over a downward input.
            if (sign > 0 && pushingIn) {
                body->SetVerticalForce(MovementSpeed);
                _flagWalking = true;
                FaceRight(right);
            } else if (v > MOVE_V_TH) {
                FaceRight(right);
            } else if (v < -MOVE_V_TH) {
                FaceRight(!right);
            }
            UpdateWalingState();
            break;
        }
        default:
            break;
        }
    }
    if (body->State.JustGotGrounded && state->IsWallClimbing)
        state->SetWallClimbing(false);
    // One frame without holding away drops the sum to 0, so two holds of 0.2 s with a gap between
    // them don't reach a limit of 0.3.
    if (!_inputingActiveCancel)
        _accumulate = 0;
    else if (_accumulate > CancelWallClimbDuration)
        state->SetWallClimbing(false);
}

// Compares this frame's walking flag with the last one, so sound and vibration change only at the
// edges: false to true starts the loop, true to false stops it. The cat is used unchecked here;
// ProcessAbility has already tested it.
void ZuriCharacterWallClimb::UpdateWalingState() {
    PlayerZuri* cat = cat_.Get();
    cat->MovementState.ChangeState(_flagWalking ? MovementStates::Walking : MovementStates::Idle);
    if (_lastFlagWalking && !_flagWalking) {
        if (cat->sfx)
            VeskSFXUtil::PlaySFX(cat, cat->sfx->climbEnd);
        VeskVibration::StopLoop(cat->gameObject(), PlayerType::Duvev);
    } else if (!_lastFlagWalking && _flagWalking) {
        if (cat->sfx)
            VeskSFXUtil::PlaySFX(cat, cat->sfx->climbStart);
        VeskVibration::SimpleLoop(cat->gameObject(), PlayerType::Duvev);
    }
    _lastFlagWalking = _flagWalking;
}

void ZuriCharacterWallClimb::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"MovementSpeed", &MovementSpeed},
                                                 {"CancelWallClimbDuration", &CancelWallClimbDuration},
                                                 {"EndClimbOffsetX", &EndClimbOffsetX},
                                                 {"EndClimbOffsetY", &EndClimbOffsetY}});
}
