/*
 * Keeps a toast in the LedgeHanging movement state after it hits butter. Each ProcessAbility pass
 * either holds a hanging toast at zero force until a jump or loss of control releases it, or looks
 * in the shared PlayerToastState for a new butter hit. Two waits of postStickyDelay guard that
 * entry: one counts from the record's LeaveButterTime, the other from the last ExitSticky through
 * postStickyCDTimer. Entry off the ground turns gravity off and ExitSticky turns it on again, so
 * the two belong together.
 */
#include "game/characters/abilities/ToastCharacterStickToButter.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::platformer::MovementStates;

namespace {
// How far a toast sinks into a butter wall it sticks to.
constexpr float kSinkIntoWall = 0.3f;

Vector2 Here(const engine::platformer::BodyController& body) {
    const engine::Vector3 at = body.transform()->position();
    return Vector2(at.x, at.y);
}
} // namespace

void ToastCharacterStickToButter::Initialization() {
    CharacterAbility::Initialization();
    _playerToast = dynamic_cast<PlayerToast*>(character());
    _playerToastState = _playerToast ? _playerToast->ToastState() : nullptr;
}

void ToastCharacterStickToButter::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("postStickyDelay", postStickyDelay);
    settings.Require("postStickyDelay", postStickyDelay >= 0, "must not be negative");
}

void ToastCharacterStickToButter::ProcessAbility() {
    if (!AbilityAuthorized() || !_playerToastState || !_playerToast)
        return;
    PlayerToastState& record = *_playerToastState;
    if (character()->MovementState.CurrentState == MovementStates::LedgeHanging) {
        controller()->SetForce(Vector2());
        if (record.JumpHappenedThisFrame || !_playerToast->inControl)
            ExitSticky();
        return;
    }
    // The comparison is strict: with a delay of 0.2 and a LeaveButterTime of 5.0, a hit at 5.1 is
    // passed over and one at 5.3 goes on to TryEnterSticky.
    if (record.HitButterThisFrame && !record.JumpHappenedThisFrame &&
        engine::Time::time() - record.LeaveButterTime > postStickyDelay) {
        TryEnterSticky();
        return;
    }
    if (record.IsCollidingGround && record.JumpHappenedThisFrame && record.StayOnButter)
        ExitSticky();
}

void ToastCharacterStickToButter::TryEnterSticky() {
    if (engine::Time::time() >= postStickyCDTimer && _playerToast && _playerToast->inControl)
        ForceEnterSticky();
}

// Skips the cooldown and inControl checks of TryEnterSticky. Ground is tested before left and left
// before right, so a toast touching both floor and wall counts as grounded and is neither flipped
// nor moved.
void ToastCharacterStickToButter::ForceEnterSticky() {
    if (!_playerToastState || !_playerToast || !controller())
        return;
    PlayerToastState& record = *_playerToastState;
    record.CancelFreezeToken();
    engine::platformer::BodyController& body = *controller();
    body.SetForce(Vector2());
    if (record.IsCollidingGround) {
        // The presentation turns the toast's top against its up; nothing else changes on the ground.
    } else if (record.IsCollidingLeft) {
        if (!_playerToast->IsFacingRight)
            _playerToast->InstantFlip();
        body.MovePosition(Here(body) + Vector2(-kSinkIntoWall, 0));
    } else if (record.IsCollidingRight) {
        if (_playerToast->IsFacingRight)
            _playerToast->InstantFlip();
        body.MovePosition(Here(body) + Vector2(kSinkIntoWall, 0));
    }
    // On a wall or ceiling gravity would pull the toast off the butter, so it stays on only for a
    // grounded toast.
    body.GravityActive(record.IsCollidingGround);
    character()->MovementState.ChangeState(MovementStates::LedgeHanging);
    if (const ZuriSFX* sfx = _playerToast->sfx.Get())
        engine::audio::SoundEngine::Get().PostEvent(sfx->toastButterPaddleSticky, gameObject());
}

// An exit at time 10.0 with a delay of 0.2 makes TryEnterSticky refuse until 10.2.
void ToastCharacterStickToButter::ExitSticky() {
    if (controller())
        controller()->GravityActive(true);
    if (character())
        character()->MovementState.ChangeState(MovementStates::Idle);
    postStickyCDTimer = engine::Time::time() + postStickyDelay;
}
