#include "game/characters/PlayerToast.h"

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastCharacterFlipJump.h"
#include "game/characters/ToastCharacterFlipJumpPreview.h"
#include "game/characters/ToastCharacterStickToButter.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/services/ZuriSFX.h"

using engine::Vector2;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void PlayerToast::Initialization() {
    ZuriCharacter::Initialization();
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    _playerState = std::make_unique<PlayerToastState>(*this);
    _toastController = dynamic_cast<ToastController*>(controller());
}

void PlayerToast::CacheAbilities() {
    ZuriCharacter::CacheAbilities();
    _flipJumpAbility = FindAbility<ToastCharacterFlipJump>();
    _flipJumpAbilityPreview = FindAbility<ToastCharacterFlipJumpPreview>();
    _stickToButterAbility = FindAbility<ToastCharacterStickToButter>();
}

PlayerToastState* PlayerToast::ToastState() const {
    return static_cast<PlayerToastState*>(_playerState.get());
}

ToastCharacterFlipJump* PlayerToast::FlipJumpAbility() const {
    return _flipJumpAbility.Get();
}

ToastCharacterFlipJumpPreview* PlayerToast::FlipJumpAbilityPreview() const {
    return _flipJumpAbilityPreview.Get();
}

ToastCharacterStickToButter* PlayerToast::StickToButterAbility() const {
    return _stickToButterAbility.Get();
}

void PlayerToast::SwapFreeze() {
    if (!inControl)
        return;
    SetPreviewLine(false);
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get())
        preview->PermitAbility(false);
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->PermitAbility(false);
}

void PlayerToast::SwapUnFreeze() {
    if (!inControl)
        return;
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get())
        preview->PermitAbility(true);
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->PermitAbility(true);
}

void PlayerToast::SetPreviewLine(bool state) {
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get())
        preview->SetLineVisible(state, true);
}

void PlayerToast::SetUniqueMark(bool state) {
    if (engine::GameObject* mark = uniqueMark.Get())
        mark->SetActive(state);
}

void PlayerToast::SetTrailVisible(bool state) {
    if (engine::TrailRenderer* trail = trailRenderer.Get()) {
        trail->Clear();
        trail->emitting = state;
    }
}

void PlayerToast::ThrowOut(Vector2 launchDirection) {
    if (ZuriCharacterGravity* gravity = characterGravity())
        gravity->ProcessAbility();
    SetTrailVisible(true);
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->ThrowOut(launchDirection);
    SetPreviewLine(false);
}

void PlayerToast::SetJumpDirection(float direction) {
    if ((direction < 0 && IsFacingRight) || (direction > 0 && !IsFacingRight))
        InstantFlip();
}

void PlayerToast::EnterJelly() {
    // The framework's freeze alone: gravity off, no force, the condition remembered unless already
    // Frozen. The game's freeze would also switch the collider and the ability node off.
    Character::Freeze();
    MovementState.ChangeState(MovementStates::SwimmingIdle);
    SetPreviewLine(false);
    SetTrailVisible(true);
    ResetAnimation();
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(true);
}

void PlayerToast::ExitSticky() {
    if (ToastCharacterStickToButter* stick = _stickToButterAbility.Get())
        stick->ExitSticky();
}

void PlayerToast::ResetAnimation() {
    // The presentation's tweens, top facing, death and front rendering reset here once the toast
    // has a presentation of its own.
}

void PlayerToast::SoulTransferToThis() {
    inControl = true;
    IsImmutable = false;
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get()) {
        preview->PermitAbility(true);
        preview->SetLineVisible(true, false);
    }
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get()) {
        jump->PermitAbility(true);
        jump->CalculateJumpForce();
    }
}
