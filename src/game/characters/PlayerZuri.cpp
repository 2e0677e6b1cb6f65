#include "game/characters/PlayerZuri.h"

#include "engine/core/Time.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuriState.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void PlayerZuri::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    _playerState = std::make_unique<PlayerZuriState>(*this);
    _kittyController = dynamic_cast<KittyController*>(controller());
    orgToast = playerToast;
}

void PlayerZuri::CacheAbilities() {
    ZuriCharacter::CacheAbilities();
    _horizontalMovement = FindAbility<engine::platformer::CharacterHorizontalMovement>();
}

PlayerZuriState* PlayerZuri::ZuriState() const {
    return static_cast<PlayerZuriState*>(_playerState.get());
}

bool PlayerZuri::InCopyCatPickUpCD() const {
    return engine::Time::time() < copyCatPickUpTimeStamp;
}

float PlayerZuri::Weight() const {
    const PlayerToast* toast = playerToast.Get();
    return IsAssembled && toast ? weight + toast->Weight() : weight;
}

bool PlayerZuri::SwapConditionMatched() const {
    const PlayerZuriState* state = ZuriState();
    return !IsAssembled && !(state && state->DisassembleThisFrame) &&
           ConditionState.CurrentState != CharacterConditions::Frozen;
}

PlayerToast* PlayerZuri::SwappableToast() const {
    if (IsMainToastUnique)
        return orgToast.Get();
    PlayerToast* toast = playerToast.Get();
    return toast && !toast->IsImmutable ? toast : nullptr;
}

void PlayerZuri::InitAssembleState(int stateIndex) {
    IsAssembled = stateIndex == 1;
    IsCarrying = false;
    if (PlayerToast* toast = playerToast.Get())
        toast->SetVisible(stateIndex == 0);
    if (ZuriCharacterLevelBounds* bounds = characterLevelBounds())
        bounds->SetEnabled(!IsAssembled);
    UpdateWalkSpeed();
    UpdateInAirSpeed();
    if (auto* movement = _horizontalMovement.Get())
        movement->PermitAbility(true);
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

void PlayerZuri::SetGravityZone(engine::platformer::GravityZone* zone) {
    if (PlayerToast* toast = playerToast.Get(); IsAssembled && toast)
        toast->SetGravityZone(zone);
}

void PlayerZuri::ExitGravityZone(engine::platformer::GravityZone* zone) {
    if (PlayerToast* toast = playerToast.Get(); IsAssembled && toast)
        toast->ExitGravityZone(zone);
}

void PlayerZuri::Respawn() {
    ZuriCharacter::Respawn();
    if (ZuriBodyController* body = zuriController())
        body->CollisionsOn();
}

void PlayerZuri::Kill() {
    if (ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    if (PlayerZuriState* state = ZuriState()) {
        state->CancelSlowFallToken();
        state->CancelFreezeToken();
    }
    Freeze();
    if (const ZuriSFX* sounds = sfx.Get())
        sounds->die.Play(gameObject());
    ZuriCharacter::Kill();
}

void PlayerZuri::ResetCopyCatPickUpCD() {
    copyCatPickUpTimeStamp = engine::Time::time() + kCopyCatPickUpCD;
}

void PlayerZuri::ResetSFX() {
    if (const ZuriSFX* sounds = sfx.Get())
        sounds->kittyLoopTubeEnd.Play(gameObject());
    VeskVibration::StopLoop(gameObject(), PlayerType::Duvev);
}
