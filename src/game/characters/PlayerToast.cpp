#include "game/characters/PlayerToast.h"

#include "engine/core/Time.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToastState.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void PlayerToast::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    auto state = std::make_unique<PlayerToastState>(*this);
    state->WallClingingTolerance = 0.3f;
    state->StayOnGlass = false;
    state->StayOnButter = false;
    _playerState = std::move(state);
    _toastController = dynamic_cast<ToastController*>(controller());
}

PlayerToastState* PlayerToast::ToastState() const {
    return static_cast<PlayerToastState*>(_playerState.get());
}

bool PlayerToast::InPickUpCD() const {
    return engine::Time::time() < _pickUpTimeStamp;
}

bool PlayerToast::InEnterToasterCD() const {
    return engine::Time::frameCount() < _enterToasterFrameCount;
}

void PlayerToast::Disable() {
    ZuriCharacter::Disable();
    if (PlayerToastState* state = ToastState())
        state->CancelFreezeToken();
}

void PlayerToast::Reset() {
    ZuriCharacter::Reset();
    if (PlayerToastState* state = ToastState())
        state->ResetLandCount();
}

void PlayerToast::Respawn() {
    ZuriCharacter::Respawn();
    SetJellyBlockPassEnabled(false);
}

void PlayerToast::SetGravityZone(engine::platformer::GravityZone* zone) {
    if (ZuriCharacterGravity* gravity = characterGravity())
        gravity->SetZone(zone);
}

void PlayerToast::ExitGravityZone(engine::platformer::GravityZone* zone) {
    if (ZuriCharacterGravity* gravity = characterGravity())
        gravity->ExitZone(zone);
}

void PlayerToast::Kill() {
    if (ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    CouldRevive = false;
    Freeze();
    if (const ZuriSFX* sounds = sfx.Get())
        sounds->die.Play(gameObject());
    ZuriCharacter::Kill();
}

void PlayerToast::SetVisible(bool state) {
    isVisible = state;
    if (engine::GameObject* model = CharacterModel.Get())
        model->SetActive(state);
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(state);
    const ZuriCharacterGravity* gravity = characterGravity();
    for (engine::platformer::CharacterAbility* ability : abilities())
        if (state || ability != gravity)
            ability->SetEnabled(state);
    if (engine::platformer::BodyController* body = controller()) {
        if (state)
            body->CollisionsOn();
        else
            body->CollisionsOff();
    }
}

void PlayerToast::SetPlayable(bool state) {
    SetVisible(state);
    if (!isVisible) {
        Freeze();
        return;
    }
    if (enabled())
        ZuriCharacter::UnFreeze();
    else
        Respawn();
}

void PlayerToast::SetInControl(bool state) {
    inControl = state;
    IsImmutable = !state;
}

void PlayerToast::UpdateGravityWhenControlChanged() {
    ZuriCharacterGravity* gravity = characterGravity();
    ZuriBodyController* body = zuriController();
    if (!gravity || !body)
        return;
    if (inControl) {
        engine::platformer::GravityZone* zone = nullptr;
        const engine::Vector3 position = body->transform()->position();
        if (body->CheckInGravityZone(position, zone) && zone)
            gravity->ManualSetGravityZone(zone);
    } else if (gravity->CurrentGravityZone) {
        gravity->ManualSetGravityZone(nullptr);
    }
}

void PlayerToast::UpdateMaxVelocity() {
    if (engine::platformer::BodyController* body = controller())
        body->Parameters.MaxVelocity =
            MovementState.CurrentState == MovementStates::Dashing ? dashingMaxVelocity : normalMaxVelocity;
}

void PlayerToast::ResetPickUpCD() {
    _pickUpTimeStamp = engine::Time::time() + pickUpCD;
}

void PlayerToast::ResetEnterToasterCD() {
    _enterToasterFrameCount = engine::Time::frameCount() + kEnterToasterFrames;
}

bool PlayerToast::CheckInJelly(engine::Vector3 position) {
    ZuriBodyController* body = zuriController();
    if (!body)
        return false;
    int count = 0;
    std::span<engine::phys2d::Collider2D*> results;
    return body->Overlap(position, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::JellyBlock), count,
                         results);
}

bool PlayerToast::TestOverlaping(engine::Vector3 position) {
    ZuriBodyController* body = zuriController();
    if (!body)
        return false;
    int count = 0;
    std::span<engine::phys2d::Collider2D*> results;
    return body->Overlap(position, body->PlatformMaskSave(), count, results);
}

void PlayerToast::SetJellyBlockPassEnabled(bool state) {
    if (ZuriBodyController* body = zuriController())
        body->SetJellyBlockPassEnabled(state);
}
