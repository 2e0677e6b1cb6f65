#include "game/characters/PlayerZuri.h"

#include "game/characters/PlayerZuriState.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::MovementStates;

void PlayerZuri::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    _kittyController = dynamic_cast<KittyController*>(controller());
    _playerState = std::make_unique<PlayerZuriState>(*this);
}

void PlayerZuri::CacheAbilities() {
    ZuriCharacter::CacheAbilities();
    _horizontalMovement = FindAbility<engine::platformer::CharacterHorizontalMovement>();
}

PlayerZuriState* PlayerZuri::ZuriState() const {
    return static_cast<PlayerZuriState*>(_playerState.get());
}

void PlayerZuri::UpdateWalkSpeed() {
    if (auto* movement = _horizontalMovement.Get()) {
        movement->WalkSpeed = IsAssembled ? zuriWalkSpeed : kittyWalkSpeed;
        movement->ResetHorizontalSpeed();
    }
}

void PlayerZuri::UpdateInAirSpeed() {
    if (engine::platformer::BodyController* body = controller())
        body->Parameters.SpeedAccelerationInAir =
            IsAssembled ? zuriSpeedAccelerationInAir : kittySpeedAccelerationInAir;
}

void PlayerZuri::UpdateMaxVelocity() {
    if (engine::platformer::BodyController* body = controller())
        body->Parameters.MaxVelocity =
            MovementState.CurrentState == MovementStates::Dashing ? dashingMaxVelocity : normalMaxVelocity;
}

void PlayerZuri::SetWallClimb(bool state) {
    ZuriBodyController* body = zuriController();
    if (state && body)
        body->ForceDetachFromMovingPlatform();
    if (body)
        body->GravityActive(!state);
    if (auto* movement = _horizontalMovement.Get())
        movement->PermitAbility(!state);
}
