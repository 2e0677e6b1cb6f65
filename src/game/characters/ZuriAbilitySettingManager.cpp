/*
 * Copies the tunables of the current setting into the live characters. ApplyDataToCharacter
 * gathers the cats and toasts of the scene and sends each through its own apply method, and
 * OnDataChanged repeats the same full pass. The characters hold plain copies, so a change to the
 * setting reaches them only when it is applied again. With no setting at all, data() supplies the
 * struct's defaults.
 */
#include "game/characters/ZuriAbilitySettingManager.h"

#include "engine/core/GameObject.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"
#include "game/characters/abilities/ToastCharacterSpeedlaunch.h"
#include "game/characters/abilities/ZuriCharacterWallClinging.h"

// A setting assigned before waking is kept; the asset is loaded only to fill a gap.
void ZuriAbilitySettingManager::Awake() {
    if (!currentSetting)
        currentSetting = ZuriAbilitySetting::Load();
}

// Both lists are rebuilt on each call, so repeated calls neither pile up duplicates nor keep
// characters that the search no longer finds.
void ZuriAbilitySettingManager::ApplyDataToCharacter() {
    zuriPlayers.clear();
    toastPlayers.clear();
    for (PlayerZuri* cat : engine::GameObject::FindObjectsOfType<PlayerZuri>())
        zuriPlayers.emplace_back(cat);
    for (PlayerToast* toast : engine::GameObject::FindObjectsOfType<PlayerToast>())
        toastPlayers.emplace_back(toast);
    for (const engine::Ref<PlayerZuri>& cat : zuriPlayers)
        ApplyDataToZuri(cat.Get());
    for (const engine::Ref<PlayerToast>& toast : toastPlayers)
        ApplyDataToToast(toast.Get());
}

// Null is ignored, and a cat without a controller still receives its own tunables.
void ZuriAbilitySettingManager::ApplyDataToZuri(PlayerZuri* cat) {
    if (!cat)
        return;
    // data() copies the whole struct on each call, so it is taken once.
    const ZuriAbilitySettingData d = data();
    if (engine::platformer::BodyController* body = cat->controller()) {
        engine::platformer::BodyControllerParameters& p = body->Parameters;
        p.Gravity = d.zuriGravity;
        p.MaxVelocity = d.zuriNormalMaxVelocity;
        // The air acceleration is missing from this group on purpose of structure: it has one
        // value for the assembled cat and one for the separate one, so both go to the cat below.
        p.SpeedAccelerationOnGround = d.zuriSpeedAccelerationOnGround;
        p.SpeedDecelerationOnGround = d.zuriSpeedDeccelerationOnGround;
        p.SpeedDecelerationInAir = d.zuriSpeedDeccelerationInAir;
    }
    cat->pushForceOnDisassemble = d.zuriPushForceOnDisassemble;
    // The multipliers come in a normal and a floating pair, so they are stored on the cat, whereas
    // a toast has one pair that goes straight to its controller.
    cat->normalAscentMultiplier = d.zuriNormalAscentMultiplier;
    cat->normalFallMultiplier = d.zuriNormalFallMultiplier;
    cat->floatingAscentMultiplier = d.zuriFloatAscentMultiplier;
    cat->floatingFallMultiplier = d.zuriFloatFallMultiplier;
    cat->zuriSpeedAccelerationInAir = d.zuriSpeedAccelerationInAir;
    cat->kittySpeedAccelerationInAir = d.kittySpeedAccelerationInAir;
    cat->normalMaxVelocity = d.zuriNormalMaxVelocity;
    cat->dashingMaxVelocity = d.zuriDashingMaxVelocity;
    // Skipped for a cat that is not the player's or has no horizontal movement. The two update
    // calls must stay after the assignments, including the air accelerations above, so that they
    // work with the new values.
    if (cat->horizontalMovement() && cat->IsPlayer()) {
        cat->zuriWalkSpeed = d.zuriWalkSpeed;
        cat->kittyWalkSpeed = d.kittyWalkSpeed;
        cat->UpdateWalkSpeed();
        cat->UpdateInAirSpeed();
    }
}

// The controller and the three abilities are looked up one by one, and one that is absent is
// skipped without holding back the rest.
void ZuriAbilitySettingManager::ApplyDataToToast(PlayerToast* toast) {
    if (!toast)
        return;
    const ZuriAbilitySettingData d = data();
    if (ToastController* body = toast->toastController()) {
        engine::platformer::BodyControllerParameters& p = body->Parameters;
        p.Gravity = d.toastGravity;
        p.FallMultiplier = d.toastFallMultiplier;
        p.AscentMultiplier = d.toastAscentMultiplier;
        // The normal limit goes to the controller as the one in force; the toast also gets it
        // below, next to the dashing limit.
        p.MaxVelocity = d.toastNormalMaxVelocity;
    }
    toast->freezeOnCeilingDuration = d.toastFreezeOnCeilingDuration;
    toast->freezeOnWallDuration = d.toastFreezeOnWallDuration;
    toast->normalMaxVelocity = d.toastNormalMaxVelocity;
    toast->dashingMaxVelocity = d.toastDashingMaxVelocity;
    if (ToastCharacterFlipJump* jump = toast->FindAbility<ToastCharacterFlipJump>()) {
        jump->JumpForce = d.toastJumpForce;
        jump->LaunchForce = d.toastLaunchUpForce;
        jump->jumpChargeCD = d.jumpChargeCD;
        jump->jumpChargeMaxDistance = d.jumpChargeMaxDistance;
        jump->jumpChargeMaxTime = d.jumpChargeMaxTime;
        // A setting without a curve would leave the charge with nothing to grow by.
        if (d.jumpChargeCurve)
            jump->jumpChargeCurve = *d.jumpChargeCurve;
    }
    if (ZuriCharacterWallClinging* cling = toast->FindAbility<ZuriCharacterWallClinging>())
        cling->WallClingingSlowFactor = d.toastWallClingingSlowFactor;
    if (ToastCharacterSpeedlaunch* launch = toast->FindAbility<ToastCharacterSpeedlaunch>())
        launch->LaunchDuration = d.toastSpeedLaunchDuration;
}

// Runs the full pass, search included, so characters that appeared since the last call get the
// values as well.
void ZuriAbilitySettingManager::OnDataChanged() {
    ApplyDataToCharacter();
}
