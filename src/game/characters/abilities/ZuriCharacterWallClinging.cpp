/*
 * Slows the toast's fall beside a wall at its back and reports the slide's start and end. Each
 * frame WallClinging casts a ray while the toast falls and enters or renews the slide on a hit,
 * ExitWallClinging ends it and sends the closing event, and WallClingingLastFrame checks the state
 * machine's previous state. The steps share the ray's collider and the start feedbacks, whose
 * playing marks a slide already announced, so their order matters.
 */
#include "game/characters/abilities/ZuriCharacterWallClinging.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/WallClingingOverride.h"

using engine::Vector2;
using engine::platformer::CharacterConditions;
using engine::platformer::CharacterEvent;
using engine::platformer::CharacterEventMoments;
using engine::platformer::CharacterEventTypes;
using engine::platformer::MovementStates;
using engine::platformer::WallClingingOverride;

void ZuriCharacterWallClinging::Initialization() {
    CharacterAbility::Initialization();
    // The start feedbacks mark a slide in progress, so the ability always has them.
    if (!AbilityStartFeedbacks)
        AbilityStartFeedbacks = std::make_shared<engine::platformer::FeedbackPlayer>();
}

void ZuriCharacterWallClinging::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("WallClingingSlowFactor", WallClingingSlowFactor);
    settings.Read("RaycastVerticalOffset", RaycastVerticalOffset);
    settings.Read("WallClingingTolerance", WallClingingTolerance);
    settings.Require("WallClingingSlowFactor", WallClingingSlowFactor >= 0.01f && WallClingingSlowFactor <= 1,
                     "must lie in [0.01, 1]");
    settings.Require("WallClingingTolerance", WallClingingTolerance >= 0, "must not be negative");
}

bool ZuriCharacterWallClinging::StartFeedbacksPlaying() const {
    return AbilityStartFeedbacks && AbilityStartFeedbacks->IsPlaying();
}

void ZuriCharacterWallClinging::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    WallClinging();
    ExitWallClinging();
    WallClingingLastFrame();
}

void ZuriCharacterWallClinging::WallClinging() {
    engine::platformer::BodyController* body = controller();
    // Clinging needs a normal, airborne character that is really falling. Written as a negated
    // comparison, the speed test turns away 0, upward speeds and NaN alike.
    if (!AbilityAuthorized() || !body || !character() ||
        character()->ConditionState.CurrentState != CharacterConditions::Normal || body->State.IsGrounded() ||
        body->State.ColliderResized || !(body->Speed().y < 0))
        return;
    if (TestForWall())
        EnterWallClinging();
}

engine::phys2d::RaycastHit2D ZuriCharacterWallClinging::TestForWall() {
    engine::platformer::BodyController* body = controller();
    if (!body || !character())
        return {};
    const Vector2 up = body->Up();
    const Vector2 right = body->Right();
    const engine::Vector3 at = character()->transform()->position();
    const float halfWidth = body->Width() / 2;
    const bool facingRight = character()->IsFacingRight;
    // The ray starts at the side behind the character and runs diagonally down. Facing right at
    // (5, 2) with a width of 1, no vertical offset and unrotated axes, it starts at (4.5, 2) along
    // (-1, -1); normalized to the tolerance of 0.3, it reaches about 0.21 left and 0.21 down.
    const Vector2 origin =
        Vector2(at.x, at.y) + up * RaycastVerticalOffset + right * (facingRight ? -halfWidth : halfWidth);
    const Vector2 direction = facingRight ? (right * -1.0f - up) : (right - up);
    // One-way platforms are taken out of the mask, so they can't be clung to: platform bits 0111
    // with one-way bits 0010 and 0100 leave 0001.
    const engine::LayerMask mask(body->PlatformMask.value &
                                 ~(body->OneWayPlatformMask.value | body->MovingOneWayPlatformMask.value));
    const engine::phys2d::RaycastHit2D hit =
        body->Parameters.DrawRaycastsGizmos
            ? body->DebugRayCast(origin, direction.normalized(), WallClingingTolerance, mask)
            : engine::phys2d::Physics2D::Raycast(origin, direction.normalized(), WallClingingTolerance, mask);
    // Stored on a miss as well: the empty collider is what makes ExitWallClinging end the slide in
    // the same frame.
    _wallCastCollider = hit.collider;
    return hit;
}

void ZuriCharacterWallClinging::EnterWallClinging() {
    engine::platformer::BodyController* body = controller();
    WallClingingOverride* found = nullptr;
    // The wall the controller touches is asked first for an override; the ray's collider is asked
    // only if that gives none.
    if (engine::phys2d::Collider2D* wall = body->CurrentWallCollider.Get())
        found = wall->GetComponent<WallClingingOverride>();
    if (!found)
        if (engine::phys2d::Collider2D* wall = _wallCastCollider.Get())
            found = wall->GetComponent<WallClingingOverride>();
    if (found)
        _wallClingingOverride = found;
    float factor = WallClingingSlowFactor;
    if (WallClingingOverride* override = _wallClingingOverride.Get()) {
        // A wall that forbids clinging returns before the fall factor, the feedbacks or the
        // movement state is touched.
        if (!override->CanWallClingToThis)
            return;
        factor = override->WallClingingSlowFactor;
    }
    body->SlowFallFactor = factor;
    // The factor above is renewed on each falling frame beside the wall, while the feedbacks and
    // the Start event belong to the first frame only.
    if (character()->MovementState.CurrentState != MovementStates::WallClinging && !StartFeedbacksPlaying()) {
        PlayAbilityStartFeedbacks();
        CharacterEvent::Trigger(character(), CharacterEventTypes::WallCling, CharacterEventMoments::Start);
    }
    character()->MovementState.ChangeState(MovementStates::WallClinging);
}

void ZuriCharacterWallClinging::ExitWallClinging() {
    engine::platformer::BodyController* body = controller();
    if (!body || !character())
        return;
    auto& movement = character()->MovementState;
    // Landing, no longer falling, or losing the wall ends the slide. ProcessExit then changes the
    // state, so the comparison below sees the change at once and sends the End event in this
    // frame.
    if (movement.CurrentState == MovementStates::WallClinging &&
        (body->State.IsGrounded() || body->Speed().y >= 0 || !_wallCastCollider))
        ProcessExit();
    if (_stateLastFrame == MovementStates::WallClinging &&
        movement.CurrentState != MovementStates::WallClinging && StartFeedbacksPlaying()) {
        StopStartFeedbacks();
        PlayAbilityStopFeedbacks();
        CharacterEvent::Trigger(character(), CharacterEventTypes::WallCling, CharacterEventMoments::End);
    }
    // Saved after the comparison; saved earlier, it would equal the current state and the End
    // event would never be sent.
    _stateLastFrame = movement.CurrentState;
}

// Leaves the start feedbacks playing on purpose of order: ExitWallClinging still needs them as the
// mark of an announced slide. It sets Idle whatever the state was, so callers must decide whether
// that fits.
void ZuriCharacterWallClinging::ProcessExit() {
    if (controller())
        controller()->SlowFallFactor = 0;
    if (character())
        character()->MovementState.ChangeState(MovementStates::Idle);
}

void ZuriCharacterWallClinging::WallClingingLastFrame() {
    if (!character())
        return;
    const auto& movement = character()->MovementState;
    if (movement.PreviousState == MovementStates::WallClinging &&
        movement.CurrentState != MovementStates::WallClinging && StartFeedbacksPlaying()) {
        if (controller())
            controller()->SlowFallFactor = 0;
        StopStartFeedbacks();
    }
}

void ZuriCharacterWallClinging::OnDeath() {
    CharacterAbility::OnDeath();
    ProcessExit();
}

// Unlike OnDeath, this exits only in the Normal condition, so a reset in another condition leaves
// the movement state and fall factor alone.
void ZuriCharacterWallClinging::ResetAbility() {
    CharacterAbility::ResetAbility();
    if (character() && character()->ConditionState.CurrentState == CharacterConditions::Normal)
        ProcessExit();
}
