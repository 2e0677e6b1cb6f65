/*
 * Adds the game's rules to the framework's gravity ability: who may enter a zone, which changes
 * are heard, and what a change does to force, facing and state. Entry and exit pass through the
 * framework's versions and are forwarded to the cat, while Transition handles the change of
 * direction. IsFlipped, Sign and CharacterUp are always derived together from GravityAngle, so
 * they agree with one another.
 */
#include "game/characters/ZuriCharacterGravity.h"

#include "engine/audio/SoundEngine.h"
#include "engine/core/Time.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/PlayerZuriState.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::Vector3;
using engine::platformer::GravityZone;
using engine::platformer::MovementStates;

void ZuriCharacterGravity::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterGravity::Configure(settings);
    settings.Read("RotateCharacterModelOnFlip", RotateCharacterModelOnFlip);
}

// Later branches choose between cat and toast by which of these references is set.
void ZuriCharacterGravity::Initialization() {
    CharacterGravity::Initialization();
    _playerZuri = dynamic_cast<PlayerZuri*>(character());
    _playerToast = dynamic_cast<PlayerToast*>(character());
    _zuriCharacter = dynamic_cast<ZuriCharacter*>(character());
}

// The flag is cleared after the framework's pass, so code running within that pass can still see a
// flip.
void ZuriCharacterGravity::ProcessAbility() {
    CharacterGravity::ProcessAbility();
    if (ZuriCharacter* owner = _zuriCharacter.Get())
        if (PlayerState* state = owner->playerState())
            state->GravityFlippedThisFrame = false;
}

// The flip values are derived after the framework's reset, so they follow the angle it leaves
// behind.
void ZuriCharacterGravity::ResetAbility() {
    CharacterGravity::ResetAbility();
    UpdateFlipState();
}

void ZuriCharacterGravity::UpdateFlipState() {
    // Exactly 90 or -90 still counts as upright; 91 or 180 is flipped. The comparison expects
    // angles from -180 to 180.
    IsFlipped = GravityAngle < -90.0f || GravityAngle > 90.0f;
    Sign = IsFlipped ? -1.0f : 1.0f;
    CharacterUp = IsFlipped ? Vector3(0, -1, 0) : Vector3(0, 1, 0);
}

bool ZuriCharacterGravity::ToastTakesZones() const {
    const PlayerToast* toast = _playerToast.Get();
    return toast && toast->inControl && toast->isVisible;
}

// Entry and exit share this one event. A character without an sfx object stays silent.
void ZuriCharacterGravity::PostZoneSound() const {
    const ZuriCharacter* owner = _zuriCharacter.Get();
    if (!owner)
        return;
    const ZuriSFX* sfx = nullptr;
    if (const PlayerZuri* cat = _playerZuri.Get())
        sfx = cat->sfx.Get();
    else if (const PlayerToast* toast = _playerToast.Get())
        sfx = toast->sfx.Get();
    if (sfx)
        engine::audio::SoundEngine::Get().PostEvent(sfx->enterGravityZone, gameObject());
}

// A toast that may not take zones is turned away before the framework hears of the zone. The cat
// has no such guard and also gets the zone passed to its own SetGravityZone.
void ZuriCharacterGravity::SetGravityZone(GravityZone* zone) {
    if (PlayerToast* toast = _playerToast.Get()) {
        if (!ToastTakesZones())
            return;
        // A toast placed into a zone by code enters it silently.
        if (engine::Time::frameCount() != toast->TeleportFrame)
            PostZoneSound();
    }
    CharacterGravity::SetGravityZone(zone);
    if (PlayerZuri* cat = _playerZuri.Get()) {
        cat->SetGravityZone(zone);
        PostZoneSound();
    }
}

// The framework's exit runs even for a toast that is hidden or not in control, so it can still
// leave a zone; the guard covers only the sound.
void ZuriCharacterGravity::ExitGravityZone(GravityZone* zone) {
    CharacterGravity::ExitGravityZone(zone);
    if (PlayerZuri* cat = _playerZuri.Get()) {
        cat->ExitGravityZone(zone);
        if (cat->playGravityExitSFX)
            PostZoneSound();
    }
    if (PlayerToast* toast = _playerToast.Get(); toast && ToastTakesZones())
        if (engine::Time::frameCount() != toast->TeleportFrame && toast->playGravityExitSFX)
            PostZoneSound();
}

void ZuriCharacterGravity::Transition(bool entering, Vector2 gravityDirection) {
    PlayerToast* toast = _playerToast.Get();
    // Leaves before anything changes, the framework's transition included, so force and flip
    // values stay as they were.
    if (toast && !toast->inControl)
        return;
    ZuriCharacter* owner = _zuriCharacter.Get();
    engine::platformer::BodyController* body = controller();
    // An applied force of (3, -8) becomes (-3, 8).
    if (body)
        body->SetForce(-body->ForcesApplied);
    // Read once before the state record is told of the flip, so the branches below go by the
    // movement state at the start of the transition.
    const MovementStates movement = owner ? owner->MovementState.CurrentState : MovementStates::Null;
    PlayerToastState* toastState = toast ? toast->ToastState() : nullptr;
    if (movement == MovementStates::LedgeHanging && toastState && body) {
        if (toastState->IsCollidingGround)
            body->GravityActive(false);
        else if (toastState->IsCollidingAbove)
            body->GravityActive(true);
    }
    // Saved before the update overwrites it. Only a change between upright and upside down is
    // reported: turning from 0 to 180 is, from 0 to 90 is not.
    const bool wasFlipped = IsFlipped;
    UpdateFlipState();
    if (IsFlipped != wasFlipped && owner)
        if (PlayerState* state = owner->playerState())
            state->ProcessWhenGravityFlipped();
    if (owner) {
        // With this set, the model is mirrored here only while hanging from a ledge or in a dash
        // launched left or right; other movements get no instant flip from this function.
        if (RotateCharacterModelOnFlip) {
            if (movement == MovementStates::LedgeHanging) {
                owner->InstantFlip();
                if (toastState && body) {
                    const bool right = static_cast<bool>(toastState->TestForWallHarder(true));
                    const bool left = static_cast<bool>(toastState->TestForWallHarder(false));
                    // Pushes away from the wall: -15 for one on the right, 15 for one only on the
                    // left. With walls on both sides the right one decides.
                    if (right || left)
                        body->SetForce(Vector2(right ? -kStuckPush : kStuckPush, 0));
                }
            } else if (movement == MovementStates::Dashing && owner->playerState() &&
                       (owner->playerState()->SpeedLaunchWorldDirection == Direction::LEFT ||
                        owner->playerState()->SpeedLaunchWorldDirection == Direction::RIGHT)) {
                owner->InstantFlip();
            }
        } else if (PlayerZuri* cat = _playerZuri.Get()) {
            const PlayerZuriState* state = cat->ZuriState();
            // A cat climbing a wall keeps its facing; in other states it is mirrored at once.
            if (!(state && state->IsWallClimbing))
                owner->InstantFlip();
        }
    }
    // Comes last, so the framework's transition runs with the new flip values and force in place.
    CharacterGravity::Transition(entering, gravityDirection);
}

void ZuriCharacterGravity::ManualSetGravityZone(GravityZone* zone) {
    if (zone) {
        CurrentGravityZone = zone;
        SetGravityZone(zone);
        return;
    }
    // Cleared first, so the exit handlers run with no current zone and receive null instead of the
    // zone being left.
    CurrentGravityZone = nullptr;
    ExitGravityZone(nullptr);
    Transition(false, Vector2(0, 1));
}
