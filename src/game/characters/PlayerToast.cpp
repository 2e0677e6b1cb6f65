/*
 * Runs the toast's life cycle and passes requests from other game code on to its abilities,
 * gravity, controller and presentation. Kill either ends in the ordinary death or starts a
 * coroutine that plays the death, resets the toast at a check point and launches it again. That
 * coroutine lives on the DEATH_TASK token, which Reset and Disable cancel unless _inDeathSequence
 * says the coroutine itself is calling them. Control is a separate switch from visibility:
 * inControl decides who may jump and show a preview line, while SetVisible turns the model,
 * abilities and collisions on and off. Abilities are looked up once in CacheAbilities and checked
 * for null at each use.
 */
#include "game/characters/PlayerToast.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/PlayerCheckPoint.h"
#include "Vesk.LD.Runtime/model/ToastPlayerCheckPoint.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/GravityZone.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastSoul.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ToastCharacterStickToButter.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/gadgets/CameraBoundsManager.h"
#include "game/services/ZuriSFX.h"
#include "tween/TweenExtSystem.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void PlayerToast::Initialization() {
    ZuriCharacter::Initialization();
    // A sound set that is already assigned is kept; the search through the children is only a
    // fallback.
    if (!sfx)
        sfx = GetComponentInChildren<ZuriSFX>(true);
    auto state = std::make_unique<PlayerToastState>(*this);
    state->WallClingingTolerance = 0.3f;
    state->StayOnGlass = false;
    state->StayOnButter = false;
    _playerState = std::move(state);
    // Null when the character runs on another kind of controller, so toastController() has to be
    // checked by its callers.
    _toastController = dynamic_cast<ToastController*>(controller());
}

void PlayerToast::CacheAbilities() {
    ZuriCharacter::CacheAbilities();
    _flipJumpAbility = FindAbility<ToastCharacterFlipJump>();
    _flipJumpAbilityPreview = FindAbility<ToastCharacterFlipJumpPreview>();
    _stickToButterAbility = FindAbility<ToastCharacterStickToButter>();
}

// The cast is unchecked and relies on Initialization having put a PlayerToastState into
// _playerState.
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

bool PlayerToast::InPickUpCD() const {
    // After a throw at time 10 with the default 0.2 seconds, this is true until 10.2 and false
    // from then on.
    return engine::Time::time() < _pickUpTimeStamp;
}

bool PlayerToast::InEnterToasterCD() const {
    // A reset on frame 100 stores 102, so frames 100 and 101 count as cooldown and frame 102 does
    // not.
    return engine::Time::frameCount() < _enterToasterFrameCount;
}

void PlayerToast::Freeze() {
    ZuriCharacter::Freeze();
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->ResetJumpState();
}

void PlayerToast::Disable() {
    // The respawn coroutine calls this method itself, and cancelling then would end the coroutine
    // halfway through. A call from elsewhere does end a pending respawn.
    if (!_inDeathSequence)
        GameUtil::CancelToken(this, DEATH_TASK);
    ZuriCharacter::Disable();
    // Ends a pending gravity freeze, so its timer cannot switch gravity on for a disabled toast.
    if (PlayerToastState* state = ToastState())
        state->CancelFreezeToken();
    ResetAnimation();
    SetPreviewLine(false);
    SetTrailVisible(false);
}

void PlayerToast::Reset() {
    // Same exception as in Disable: the respawn must survive its own reset.
    if (!_inDeathSequence)
        GameUtil::CancelToken(this, DEATH_TASK);
    ZuriCharacter::Reset();
    // With the count back at zero, the next landing of a toast that is not in control is silent
    // again; see PlayerToastState::LateProcess.
    if (PlayerToastState* state = ToastState())
        state->ResetLandCount();
}

void PlayerToast::Respawn() {
    ZuriCharacter::Respawn();
    // A toast that fell off the screen in its death comes back at rest.
    ResetAnimation();
    // ResetAnimation and the trail are handled after the base respawn; Disable had switched the
    // trail off, so it is started again here with its old points cleared.
    SetTrailVisible(true);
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
    // Keeps a second hit during the death from starting another respawn or sending another base
    // kill.
    if (ConditionState.CurrentState == CharacterConditions::Dead)
        return;
    const CameraBoundsManager* rooms = CameraBoundsManager::instance();
    PlayerCheckPoint* clonePoint = rooms ? rooms->GetCloneCheckPoint() : nullptr;
    // Set before the paths split, so it tells for both of them whether this death leads to a
    // respawn.
    CouldRevive = clonePoint != nullptr;
    if (!clonePoint) {
        Freeze();
        SetPreviewLine(false);
        if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(this))
            look->PlayDeath().Forget();
        if (const ZuriSFX* sounds = sfx.Get())
            sounds->die.Play(gameObject());
        ZuriCharacter::Kill();
        return;
    }
    ToastSoul* soul = ToastSoul::instance();
    PlayerToast* container = soul ? soul->FindNewContainer(this) : nullptr;
    bool transfer = false;
    // Only the toast in control has a soul to pass on. A passive toast, or one with no container
    // found, respawns without a transfer and keeps its control state.
    if (inControl && container) {
        // The container takes control before the events go out, so listeners already find it in
        // control. This toast gives up its own control only after its respawn, through
        // didSoulTransfer.
        container->SoulTransferToThis();
        GameUtil::Dispatch(this, GameEvent::ZuriAssignNewToast, container);
        GameUtil::Dispatch(this, GameEvent::ToastSoulTransfer, this, container);
        transfer = true;
    }
    Freeze();
    SetPreviewLine(false);
    // The coroutine fetches its token when it starts, so an older sequence has to be cancelled
    // before that; cancelling afterwards would stop the new one.
    GameUtil::CancelToken(this, DEATH_TASK);
    // Position and up are read now and passed by value, so the respawn still has a place to go if
    // the check point is destroyed during the animation.
    const engine::Transform* point = clonePoint->transform();
    PlayDeathAndRespawn(clonePoint, point->position(), point->up(), transfer).Forget();
    // No kill goes to the level: it does not reset.
    ConditionState.ChangeState(CharacterConditions::Dead);
}

engine::Task<void> PlayerToast::PlayDeathAndRespawn(engine::Ref<PlayerCheckPoint> checkPoint,
                                                    engine::Vector3 respawnPosition,
                                                    engine::Vector3 launchDirection, bool didSoulTransfer) {
    const engine::CancellationToken token = GameUtil::GetToken(this, DEATH_TASK);
    // The toast can be destroyed during any wait below, so the code after the waits goes through
    // this reference and not through this.
    engine::Ref<PlayerToast> self = this;
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(this))
        co_await look->PlayDeath();
    else
        co_await GameUtil::TaskDelay(this, kDeathAnimationSeconds, token);
    // PlayDeath is not given the token, so a reset or disable that happened during the animation
    // is noticed here.
    if (token.IsCancellationRequested())
        co_return;
    // Only a ToastPlayerCheckPoint has the show and hide animations; with another kind of point
    // the toast respawns at once.
    if (auto* clone = dynamic_cast<ToastPlayerCheckPoint*>(checkPoint.Get()))
        if (engine::Tween* show = clone->PlayShowUp())
            co_await TweenExtSystem::GetUnitTask(*show, token);
    PlayerToast* toast = self.Get();
    if (!toast)
        co_return;
    // The flag covers exactly the calls that would otherwise cancel this coroutine's own token,
    // and it must be cleared again so that later calls from outside can.
    toast->_inDeathSequence = true;
    toast->Reset();
    toast->Disable();
    toast->ResetAnimation();
    // The move happens while the toast is disabled, between switching it off and waking it with
    // Respawn, which also clears the trail so no streak is drawn from the place of death.
    toast->ShowUpPos(respawnPosition);
    toast->Respawn();
    toast->_inDeathSequence = false;
    // The direction is scaled by the ability's default strength: an up of (0, 1) with a strength
    // of 20 gives a launch of (0, 20).
    if (auto* launch = toast->FindAbility<ToastCharacterSpeedlaunch>())
        launch->Launch(engine::Vector2(launchDirection.x, launchDirection.y) *
                           launch->DefaultLaunchForceMagnitude,
                       nullptr);
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(toast))
        look->ToasterLaunchStretch(launchDirection);
    if (const ZuriSFX* sounds = toast->sfx.Get())
        sounds->toastSpeedLaunch.Play(toast->gameObject());
    // Control is dropped before the gravity update, because that method reads inControl to choose
    // between adopting a zone and leaving one.
    if (didSoulTransfer) {
        toast->SetInControl(false);
        toast->UpdateGravityWhenControlChanged();
    }
    // Looked up again because the point may have gone since it was shown. The toast is already
    // launched by now, and the delay keeps the point visible for another half second.
    if (auto* clone = dynamic_cast<ToastPlayerCheckPoint*>(checkPoint.Get()))
        if (engine::Tween* hide = clone->PlayHide()) {
            hide->SetDelay(kCheckPointHideDelay);
            co_await TweenExtSystem::GetUnitTask(*hide, token);
        }
}

void PlayerToast::SetVisible(bool state) {
    isVisible = state;
    if (engine::GameObject* model = CharacterModel.Get())
        model->SetActive(state);
    if (engine::GameObject* node = abilityNode.Get())
        node->SetActive(state);
    // Hiding skips the gravity ability and leaves it as it was, while showing enables every
    // ability, gravity included.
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

// Visibility comes first, because the choice below reads isVisible, and the collisions and
// abilities are back on before the toast wakes.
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

// A toast out of control is also immutable. Losing control takes away the permissions first and
// then lets the jump ability clean up through DisableOnLostControl.
void PlayerToast::SetInControl(bool state) {
    inControl = state;
    IsImmutable = !state;
    ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get();
    ToastCharacterFlipJump* jump = _flipJumpAbility.Get();
    if (preview) {
        preview->SetLineVisible(state, false);
        preview->PermitAbility(state);
    }
    if (jump)
        jump->PermitAbility(state);
    if (!state && jump)
        jump->DisableOnLostControl();
}

// Call this after inControl has changed. A toast in control that finds no zone at its position
// keeps the zone it has.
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

// By default both limits allow 100 horizontally, while a dash raises the vertical limit from 40 to
// 100.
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

// Tests the body's shape at the given position without moving the toast; the list of colliders is
// not needed and is dropped.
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
    // The saved mask is used whole, so one-way platforms in it count as overlaps here, although
    // PlayerState::SolidMask leaves them out of the ray tests.
    return body->Overlap(position, body->PlatformMaskSave(), count, results);
}

void PlayerToast::SetJellyBlockPassEnabled(bool state) {
    if (ZuriBodyController* body = zuriController())
        body->SetJellyBlockPassEnabled(state);
}

void PlayerToast::SoulTransferToThis() {
    SetInControl(true);
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get())
        preview->SetLineVisible(true, false);
    // Comes after SetInControl, so the jump ability is already permitted when its force is
    // recomputed.
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->CalculateJumpForce();
}

// inControl stays true during the swap; that is how SwapUnFreeze recognises the toast whose
// permissions it must give back.
void PlayerToast::SwapFreeze() {
    if (!inControl)
        return;
    SetPreviewLine(false);
    if (ToastCharacterFlipJumpPreview* preview = _flipJumpAbilityPreview.Get())
        preview->PermitAbility(false);
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->PermitAbility(false);
}

// Only the permissions return; the preview line hidden by SwapFreeze is not shown again here.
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
        // Cleared on both switching on and switching off, so a trail never joins the old position
        // to a new one.
        trail->Clear();
        trail->emitting = state;
    }
}

void PlayerToast::ThrowOut(engine::Vector2 launchDirection) {
    if (ZuriCharacterGravity* gravity = characterGravity())
        gravity->ProcessAbility();
    SetTrailVisible(true);
    if (ToastCharacterFlipJump* jump = _flipJumpAbility.Get())
        jump->ThrowOut(launchDirection);
    SetPreviewLine(false);
}

void PlayerToast::SetJumpDirection(float direction) {
    // A value of -1 flips a toast that faces right and leaves one that faces left alone.
    if ((direction < 0 && IsFacingRight) || (direction > 0 && !IsFacingRight))
        InstantFlip();
}

void PlayerToast::EnterJelly() {
    // The framework's freeze alone: gravity off, no force, the condition remembered unless already
    // Frozen. The game's freeze would also switch the collider and the ability node off.
    Character::Freeze();
    // PlayerToastState::EarlyProcess leaves SwimmingIdle alone on a landing, so touching ground
    // inside the jelly does not turn the toast back to Idle.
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
    if (ToastPlayerAnimation* look = ToastPlayerAnimation::Of(this)) {
        // A death animation still running has to end before the reset, or it could go on changing
        // the look that is restored here.
        look->CancelDeath();
        look->ResetAnimation();
        look->TopFacing(-transform()->up());
    }
}
