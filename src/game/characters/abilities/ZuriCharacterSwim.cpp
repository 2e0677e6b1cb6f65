/*
 * Steers the cat while its movement state is SwimmingIdle, which EnterSwim sets and ExitSwim
 * leaves. ProcessAbility turns the input into a force on both axes, faces the cat along it, then
 * tests the cat's position against the jelly and ends the swim once it is outside.
 */
#include "game/characters/abilities/ZuriCharacterSwim.h"

#include "engine/core/Transform.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/services/VeskSFXUtil.h"
#include "game/services/ZuriSFX.h"

using engine::platformer::CharacterConditions;
using engine::platformer::MovementStates;

void ZuriCharacterSwim::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
    kittyController_ = dynamic_cast<KittyController*>(controller());
}

void ZuriCharacterSwim::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    KittyController* body = kittyController_.Get();
    if (!cat || !body || !AbilityAuthorized() ||
        cat->MovementState.CurrentState != MovementStates::SwimmingIdle)
        return;
    const engine::platformer::InputManager* input = inputManager();
    // Without an input manager the movement is zero, so the force is set to zero instead of
    // staying at its last value.
    const engine::Vector2 move = input ? input->PrimaryMovement : engine::Vector2();
    body->SetForce(engine::Vector2(move.x * MoveSpeed, move.y * MoveSpeed));
    const float horizontal = move.x * MoveSpeed;
    // The threshold applies after scaling: with a MoveSpeed of 10 and a FlipThreshold of 0.1, the
    // input must pass 0.01. Between the two limits the cat keeps its facing, so letting go doesn't
    // turn it.
    if ((horizontal > FlipThreshold && !cat->IsFacingRight) ||
        (horizontal < -FlipThreshold && cat->IsFacingRight))
        cat->Flip();
    if (!body->CheckInJellyBlock(cat->transform()->position()))
        ExitSwim();
}

void ZuriCharacterSwim::EnterSwim() {
    PlayerZuri* cat = cat_.Get();
    if (!cat)
        return;
    cat->MovementState.ChangeState(MovementStates::SwimmingIdle);
    if (cat->sfx)
        VeskSFXUtil::Play(cat, cat->sfx->kittyEnterTube);
}

void ZuriCharacterSwim::ExitSwim() {
    PlayerZuri* cat = cat_.Get();
    if (!cat)
        return;
    // A cat under ControlledMovement goes straight to Walking, any other to Idle. Gravity and
    // collisions come back here, so a swim ended by another caller restores them too.
    cat->MovementState.ChangeState(cat->ConditionState.CurrentState == CharacterConditions::ControlledMovement
                                       ? MovementStates::Walking
                                       : MovementStates::Idle);
    if (KittyController* body = kittyController_.Get()) {
        body->GravityActive(true);
        body->CollisionsOn();
    }
    if (cat->sfx)
        VeskSFXUtil::Play(cat, cat->sfx->kittyExitTube);
}

void ZuriCharacterSwim::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings,
                                      {{"MoveSpeed", &MoveSpeed}, {"FlipThreshold", &FlipThreshold}});
}
