#include "game/characters/PlayerToast.h"

#include "engine/core/Time.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/GravityZone.h"
#include "game/characters/PlayerToastState.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void PlayerToast::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    _playerState = std::make_unique<PlayerToastState>(*this);
    _toastController = dynamic_cast<ToastController*>(controller());
}

PlayerToastState* PlayerToast::ToastState() const {
    return static_cast<PlayerToastState*>(_playerState.get());
}

bool PlayerToast::InPickUpCD() const {
    return engine::Time::time() < _pickUpTimeStamp;
}

void PlayerToast::ResetPickUpCD() {
    _pickUpTimeStamp = engine::Time::time() + pickUpCD;
}

void PlayerToast::ResetEnterToasterCD() {
    _enterToasterFrameCount = engine::Time::frameCount() + 2;
}

bool PlayerToast::InEnterToasterCD() const {
    return engine::Time::frameCount() < _enterToasterFrameCount;
}

void PlayerToast::SetVisible(bool state) {
    isVisible = state;
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(state);
    if (engine::GameObject* model = CharacterModel.Get())
        model->SetActive(state);
    for (engine::platformer::CharacterAbility* ability : abilities())
        if (!dynamic_cast<ZuriCharacterGravity*>(ability))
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
    if (!state) {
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
        if (body->CheckInGravityZone(transform()->position(), zone))
            gravity->ManualSetGravityZone(zone);
    } else if (gravity->CurrentGravityZone) {
        gravity->ManualSetGravityZone(nullptr);
    }
}

bool PlayerToast::CheckInJelly(engine::Vector3 position) {
    ZuriBodyController* body = zuriController();
    int count = 0;
    std::span<engine::phys2d::Collider2D*> hits;
    return body && body->Overlap(position, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::JellyBlock),
                                 count, hits);
}

bool PlayerToast::TestOverlaping(engine::Vector3 position) {
    ZuriBodyController* body = zuriController();
    int count = 0;
    std::span<engine::phys2d::Collider2D*> hits;
    return body && body->Overlap(position, body->PlatformMaskSave(), count, hits);
}

void PlayerToast::SetJellyBlockPassEnabled(bool enabled) {
    if (ZuriBodyController* body = zuriController())
        body->SetJellyBlockPassEnabled(enabled);
}

void PlayerToast::EnterJelly() {
    if (engine::platformer::BodyController* body = controller()) {
        body->GravityActive(false);
        body->SetForce(engine::Vector2());
    }
    if (ConditionState.CurrentState != CharacterConditions::Frozen)
        ConditionState.ChangeState(CharacterConditions::Frozen);
    MovementState.ChangeState(MovementStates::SwimmingIdle);
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(true);
}

void PlayerToast::ThrowOut(engine::Vector2 /*launchDirection*/) {
    // The throw's force comes with the flip jump; until then the toast only leaves the cat's back.
    if (ZuriCharacterGravity* gravity = characterGravity())
        gravity->ProcessAbility();
}
