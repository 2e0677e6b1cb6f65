/*
 * Throws the toast into a timed dash with gravity off and lets it act on what lies in its path.
 * Launch puts the toast, its state record and its body into the dash. ProcessAbility then runs
 * each frame: it ends the dash on a collision flag, a lost-speed flag or the timeout, and
 * otherwise sweeps the toast's box ahead. CheckHitting triggers the sensors found and may hand the
 * toast to a cat, a slot or a passer. The exit methods undo the body settings made by Launch, so
 * changes there need a match here.
 */
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"

#include "Drumel.Common/Direction.h"
#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterEvents.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"
#include "game/gadgets/SpeedySensor.h"
#include "game/gadgets/ToastSensor.h"
#include "game/gadgets/ToastSlotButton.h"
#include "game/gadgets/WallPasserTrigger.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;
using engine::phys2d::PhysicsLayers;
using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void ToastCharacterSpeedlaunch::Initialization() {
    CharacterAbility::Initialization();
    _toastController = dynamic_cast<ToastController*>(controller());
    _toastPlayer = dynamic_cast<PlayerToast*>(character());
    _flipJump = character() ? character()->FindAbility<ToastCharacterFlipJump>() : nullptr;
    _toastG = _toastPlayer ? _toastPlayer->characterGravity() : nullptr;
    _toastState = _toastPlayer ? _toastPlayer->ToastState() : nullptr;
    // Platforms are part of the mask so that Sweep can see where one blocks the path and drop the
    // hits behind it.
    _castLayer = engine::LayerMask::Of(PhysicsLayers::Player) | engine::LayerMask::Of(PhysicsLayers::Props);
    if (ToastController* body = _toastController.Get())
        _castLayer = _castLayer | body->PlatformMaskSave();
}

void ToastCharacterSpeedlaunch::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    _zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void ToastCharacterSpeedlaunch::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("DefaultLaunchForceMagnitude", DefaultLaunchForceMagnitude);
    settings.Read("LaunchDuration", LaunchDuration);
    settings.Read("drawTrailDistance", drawTrailDistance);
    settings.Read("LaunchFeedbacks", LaunchFeedbacks);
    settings.Require("DefaultLaunchForceMagnitude", DefaultLaunchForceMagnitude > 0, "must be positive");
    settings.Require("LaunchDuration", LaunchDuration >= 0, "must not be negative");
    settings.Require("drawTrailDistance", drawTrailDistance >= 0, "must not be negative");
}

// The direction is not normalized, so its length scales the force: (2, 0) launches twice as hard
// as (1, 0).
void ToastCharacterSpeedlaunch::LaunchByDirection(Vector2 direction) {
    Launch(direction * DefaultLaunchForceMagnitude, nullptr);
}

void ToastCharacterSpeedlaunch::Launch(Vector2 force, engine::Transform* launchSource) {
    ToastController* body = _toastController.Get();
    if (!body || !_toastState || !_toastPlayer)
        return;
    // Tested before anything changes, so a zero, infinite or NaN force leaves the current state
    // and any running dash alone.
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || (force.x == 0 && force.y == 0)) {
        engine::Log::Warning("A toast launch with the force ({}, {}) launches nothing", force.x, force.y);
        return;
    }
    PlayerToast& toast = *_toastPlayer.Get();
    // Kept because Sweep predicts each frame's path from it. A launch during a dash replaces the
    // force and restarts the timer.
    LaunchForce = force;
    _cooldownTimeStamp = engine::Time::time() + LaunchDuration;
    toast.MovementState.ChangeState(MovementStates::Dashing);
    toast.ConditionState.ChangeState(CharacterConditions::Normal);
    engine::platformer::CharacterEvent::Trigger(&toast, engine::platformer::CharacterEventTypes::Dash);
    _toastState->DashingFrameCount = engine::Time::frameCount();
    _toastState->dashingSourceTF = launchSource;
    _toastState->InAttack = true;
    _toastState->SetSpeedLaunchDirection(DirectionExtention::GetDirection(force));
    // Called after the movement state has changed, here and in both exit methods; keep that order
    // if the limit depends on the state.
    toast.UpdateMaxVelocity();
    if (ToastCharacterFlipJump* jump = _flipJump.Get())
        jump->RecordLastJump();
    // These body settings last beyond this call: the exit methods switch the jelly pass off again,
    // and ExitDashingState also restores gravity.
    body->SetJellyBlockPassEnabled(true);
    body->SlowFallFactor = 0;
    body->GravityActive(false);
    body->SetForce(LaunchForce);
    if (LaunchFeedbacks)
        LaunchFeedbacks->PlayFeedbacks(toast.transform()->position());
    if (ToastCharacterFlipJumpPreview* preview = toast.FlipJumpAbilityPreview())
        preview->SetLineVisible(false, false);
}

// The exit flags come first, and a collision wins over lost speed. An exit leaves the Dashing
// state, so the check after it skips the sweep. A frozen toast returns early while its timestamp
// stands still, so a freeze longer than the rest of the dash lets it time out on the next
// processed frame.
void ToastCharacterSpeedlaunch::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    if (!_toastState || !character() || !AbilityPermitted ||
        character()->ConditionState.CurrentState == CharacterConditions::Frozen)
        return;
    if (_toastState->ExitDashingWhenCollideThisFrame)
        FreezeAndExitDashingState();
    else if (_toastState->ExitDashingWithoutSpeedThisFrame)
        ExitDashingState();
    if (character()->MovementState.CurrentState != MovementStates::Dashing)
        return;
    // The sweep below still runs in the frame in which the time runs out, so the last step is
    // checked too.
    if (engine::Time::time() > _cooldownTimeStamp)
        ExitDashingState();
    Sweep();
}

// Casts the toast's box over the distance the launch force covers in one body step: a force of
// (20, 0) with a DeltaTime of 0.02 and Sign 1 looks 0.4 ahead. Sign turns the path with the
// toast's gravity and counts as 1 without a gravity ability.
void ToastCharacterSpeedlaunch::Sweep() {
    ToastController* body = _toastController.Get();
    if (!body)
        return;
    const float sign = _toastG ? _toastG->Sign : 1.0f;
    const Vector3 from = _toastPlayer->transform()->position();
    const Vector2 step = LaunchForce * (body->DeltaTime * sign);
    const Vector3 to(from.x + step.x, from.y + step.y, from.z);
    int count = 0;
    std::span<engine::phys2d::RaycastHit2D> hits;
    body->BoxCastAll(from, to, _castLayer, count, hits);
    const engine::LayerMask platforms = body->PlatformMaskSave();
    // The count is capped by the span's size, so the loop cannot read past the hits delivered.
    const int total = std::min(count, static_cast<int>(hits.size()));
    for (int k = 0; k < total; ++k) {
        const engine::phys2d::Collider2D* collider = hits[static_cast<size_t>(k)].collider;
        if (collider && platforms.Contains(collider->gameObject()->layer())) {
            // Only the hits before the one in front of the platform count.
            count = k - 1;
            break;
        }
    }
    if (count >= 1)
        CheckHitting(count, hits);
}

// Works in two passes. The first triggers every sensor among the hits, even if the toast is
// immutable or is taken over by something else. The second gives the toast to the first hit that
// accepts it and stops there, so the order of the hits decides between a cat and a slot.
void ToastCharacterSpeedlaunch::CheckHitting(int count, std::span<engine::phys2d::RaycastHit2D> hits) {
    // A negative count must become 0 before the cast, or it would turn into a huge size_t.
    const size_t n = std::min(hits.size(), static_cast<size_t>(std::max(count, 0)));
    for (size_t i = 0; i < n; ++i) {
        engine::phys2d::Collider2D* collider = hits[i].collider;
        if (!collider)
            continue;
        // A collider carrying both sensor kinds triggers only its ToastSensor.
        if (auto* sensor = collider->GetComponent<ToastSensor>())
            sensor->Trigger();
        else if (auto* speedy = collider->GetComponent<SpeedySensor>())
            speedy->Trigger(true);
    }
    PlayerToast* toast = _toastPlayer.Get();
    if (!toast || toast->IsImmutable)
        return;
    for (size_t i = 0; i < n; ++i) {
        engine::phys2d::Collider2D* collider = hits[i].collider;
        if (!collider)
            continue;
        if (auto* cat = collider->GetComponent<PlayerZuri>();
            cat && cat->IsPlayer() && cat->ConditionState.CurrentState != CharacterConditions::Dead) {
            cat->TryAssemble(toast);
            return;
        }
        if (auto* slot = collider->GetComponent<ToastSlotButton>(); slot && slot->CanEnter()) {
            // The dash ends before the slot takes the toast, so gravity is on and the jelly pass
            // off by the time OnToastEnter runs.
            ExitDashingState();
            slot->OnToastEnter(toast);
            return;
        }
        if (auto* passer = collider->GetComponent<WallPasserTrigger>()) {
            passer->ManualEnter(toast);
            return;
        }
    }
}

// Ends a dash that hit something. Inside jelly the toast goes over to EnterJelly, and the state
// changes and the freeze below are skipped. Elsewhere it becomes idle and is frozen for
// freezeOnDashingHitDuration.
void ToastCharacterSpeedlaunch::FreezeAndExitDashingState() {
    PlayerToast* toast = _toastPlayer.Get();
    ToastController* body = _toastController.Get();
    if (!toast || !body)
        return;
    if (toast->CheckInJelly(toast->transform()->position())) {
        body->SetJellyBlockPassEnabled(false);
        toast->EnterJelly();
        return;
    }
    toast->ConditionState.ChangeState(CharacterConditions::Normal);
    toast->MovementState.ChangeState(MovementStates::Idle);
    if (_toastState)
        _toastState->FreezeForAWhile(toast->freezeOnDashingHitDuration);
    body->SetJellyBlockPassEnabled(false);
    toast->UpdateMaxVelocity();
}

// Ends a dash without a freeze, on timeout, on lost speed or before entering a slot. Running it
// twice in one frame, as a timeout followed by a slot hit does, sets the same values again.
void ToastCharacterSpeedlaunch::ExitDashingState() {
    PlayerToast* toast = _toastPlayer.Get();
    ToastController* body = _toastController.Get();
    if (!toast || !body)
        return;
    toast->ConditionState.ChangeState(CharacterConditions::Normal);
    toast->MovementState.ChangeState(MovementStates::Idle);
    body->GravityActive(true);
    body->SetJellyBlockPassEnabled(false);
    toast->UpdateMaxVelocity();
}

void ToastCharacterSpeedlaunch::PlaceTrail() {
    if (!_toastPlayer)
        return;
    // Stored first, so the event carries the same position that is remembered as the last trail
    // point.
    _lastTrailPos = _toastPlayer->transform()->position();
    GameUtil::Dispatch(this, GameEvent::PlaceSpriteTrailByUnitType, UnitType::PlayerToast, _lastTrailPos,
                       _toastPlayer->IsFacingRight, 0.5f);
}
