/*
 * Measures how long the cat pushes into an entrance and moves it into and out of the tubes. Each
 * frame ProcessAbility looks up the entrance, compares the contact with that of the last frame and
 * runs a countdown that ends in EnterTube. ExitTube is the way back: it restores the cat at the
 * exit, chooses between a speed launch, swimming and neither, and then pushes it out. The speedy
 * state set by SpeedingUp takes part in that choice.
 */
#include "game/characters/abilities/KittyCharacterEnterTube.h"

#include "game/characters/presentation/PlayerAnimation.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/characters/abilities/KittyCharacterSpeedlaunch.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"
#include "game/gadgets/KittyEntrance.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/VeskVibration.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void KittyCharacterEnterTube::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
    if (cat_)
        swim_ = cat_->FindAbility<ZuriCharacterSwim>();
}

bool KittyCharacterEnterTube::TestForKittyEntrance() {
    // The entrance is looked up afresh on each call, so a mouth the cat has left cannot be
    // entered.
    kittyEntrance_ = nullptr;
    const PlayerZuri* cat = cat_.Get();
    const engine::platformer::InputManager* input = inputManager();
    if (!cat || !input)
        return false;
    engine::Vector2 direction = input->PrimaryMovement;
    const float length = direction.magnitude();
    // Normalizing makes a light stick push count as much as a full one. Without input the vector
    // is zero, its dot product is 0 and no mouth is accepted.
    direction = length > 0.00001f ? direction / length : engine::Vector2();
    for (engine::phys2d::Collider2D* hit : CharacterBoxTest::Overlap(
             *cat, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Tube), castResult_)) {
        auto* entrance = hit->gameObject()->GetComponent<KittyEntrance>();
        if (!entrance)
            continue;
        const engine::Vector3 enter = entrance->enterDirectionVector();
        // For a unit enter direction the limit allows just under 45 degrees. An exact diagonal
        // against (1, 0) gives about 0.707 and is refused.
        if (direction.x * enter.x + direction.y * enter.y > kEnterDot) {
            kittyEntrance_ = entrance;
            return true;
        }
    }
    return false;
}

void KittyCharacterEnterTube::ProcessAbility() {
    if (!AbilityPermitted)
        return;
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    KittyController* body = cat ? cat->kittyController() : nullptr;
    if (!body || cat->ConditionState.CurrentState == CharacterConditions::Frozen)
        return;
    TestForKittyEntrance();
    collideTubeJustThisFrame_ = leaveTubeJustThisFrame_ = collidingTube_ = false;
    KittyEntrance* entrance = kittyEntrance_.Get();
    const bool standing = body->State.IsGrounded() && body->PlatformMask.value != 0;
    const bool swimming = cat->MovementState.CurrentState == MovementStates::SwimmingIdle;
    if (entrance && entrance->CanEnter() && (standing || swimming)) {
        collidingTube_ = true;
        collideTubeJustThisFrame_ = !collideTubeLastFrame_;
    }
    leaveTubeJustThisFrame_ = !collidingTube_ && collideTubeLastFrame_;
    // Infinity marks that no countdown is running, and no subtraction can bring it below zero.
    if (leaveTubeJustThisFrame_)
        enterTimestamp_ = std::numeric_limits<float>::infinity();
    else if (collideTubeJustThisFrame_)
        enterTimestamp_ = enterTubeDuration;
    if (collidingTube_) {
        // The first frame of contact already counts. With 0.8 s and steps of 0.25 s the value runs
        // 0.55, 0.3, 0.05, -0.2, and the cat enters on the fourth frame.
        enterTimestamp_ -= engine::Time::deltaTime();
        if (enterTimestamp_ < 0 && entrance->CanEnter()) {
            EnterTube();
            // Contact is cleared after entering, so the next frame does not count as leaving and a
            // later touch starts a full countdown.
            collidingTube_ = false;
        }
    }
    // This must stay the last step, because both edge flags above compare against the value of the
    // previous frame.
    collideTubeLastFrame_ = collidingTube_;
}

void KittyCharacterEnterTube::EnterTube() {
    PlayerZuri* cat = cat_.Get();
    KittyEntrance* entrance = kittyEntrance_.Get();
    if (!cat || !entrance)
        return;
    cat->ShowUpPos(entrance->kittySpawnPos());
    cat->OnEnterTube();
    entrance->Enter();
    // With the reference cleared, another call does nothing until TestForKittyEntrance finds a
    // mouth again.
    kittyEntrance_ = nullptr;
}

void KittyCharacterEnterTube::ExitTube(engine::Vector3 spawnPos, Direction exitDirection) {
    PlayerZuri* cat = cat_.Get();
    KittyController* body = cat ? cat->kittyController() : nullptr;
    if (!body)
        return;
    cat->UnFreeze();
    body->SetTransformPosition(engine::Vector2(spawnPos.x, spawnPos.y));
    cat->SetFlipByDirection(exitDirection);
    if (PlayerAnimation* look = PlayerAnimation::Of(cat)) {
        if (engine::Transform* visual = look->visualTF.Get())
            visual->gameObject()->SetActive(true);
        look->ForceResetAnimationTimer();
        look->OnExitTubeEntrance();
    }
    if (cat->sfx) {
        VeskSFXUtil::Play(cat, cat->sfx->kittyExitTube);
        VeskSFXUtil::Play(cat, cat->sfx->kittyLoopTubeEnd);
    }
    VeskVibration::UnregisterLoop(cat->gameObject(), PlayerType::Duvev);
    VeskVibration::Medium(5, PlayerType::Duvev);
    // Speedy mode goes before the jelly check, so a sped-up cat launches even when it comes out
    // inside a jelly block. This method does not clear the mode itself; ResetSpeedyMod does.
    if (IsKittyInSpeedyMode) {
        GameUtil::Dispatch(this, GameEvent::KittySpeedUpEnd);
        if (KittyCharacterSpeedlaunch* launch = cat->speedLaunch())
            launch->EnterSpeedLaunch(DirectionExtention::GetVector3(exitDirection));
    } else if (body->CheckInJellyBlock(cat->transform()->position())) {
        // Gravity is turned off and passing through jelly is allowed before swimming starts.
        body->GravityActive(false);
        body->SetJellyBlockPassEnabled(true);
        if (swim_)
            swim_->EnterSwim();
    }
    const engine::Vector3 out = DirectionExtention::GetVector3(exitDirection);
    // The state is read after the launch above, so a launch that has switched it to Dashing gets
    // the stronger push. With the defaults an exit along (0, 1) then gives (0, 80) instead of (0,
    // 20).
    const float force =
        cat->MovementState.CurrentState == MovementStates::Dashing ? exitTubeSpeedyForce : exitTubeForce;
    body->SetForce(engine::Vector2(out.x, out.y) * force);
}

void KittyCharacterEnterTube::SpeedingUp() {
    // The factor is static and applies to all cats, while the flag belongs to this one.
    // ResetSpeedyMod has to put both back.
    KittySpeedyModifier = 10;
    IsKittyInSpeedyMode = true;
}

void KittyCharacterEnterTube::ResetSpeedyMod() {
    KittySpeedyModifier = 1;
    IsKittyInSpeedyMode = false;
}

void KittyCharacterEnterTube::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"enterTubeDuration", &enterTubeDuration},
                                                 {"exitTubeForce", &exitTubeForce},
                                                 {"exitTubeSpeedyForce", &exitTubeSpeedyForce}});
}

KittyEntrance* KittyCharacterEnterTube::kittyEntrance() const {
    return kittyEntrance_.Get();
}
