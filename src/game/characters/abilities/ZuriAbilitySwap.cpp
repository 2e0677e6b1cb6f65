/*
 * Turns the disassemble button into a TryDisAssemble request to the cat, and contact with a toast
 * into a TryAssemble request. Neither request changes isAssembled here: that happens in
 * SetAbilityState, which Assemble and DisAssemble call before they play their feedbacks.
 * ProcessAbility relies on TestForToastPlayer having filled checkToast_ before it reads the
 * toast's state.
 */
#include "game/characters/abilities/ZuriAbilitySwap.h"
#include "game/characters/presentation/PlayerAnimation.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/ZuriCharacterFloat.h"

using engine::platformer::MovementStates;

void ZuriAbilitySwap::Initialization() {
    CharacterAbility::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
    kittyController_ = dynamic_cast<KittyController*>(controller());
}

void ZuriAbilitySwap::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

void ZuriAbilitySwap::HandleInput() {
    if (!AbilityAuthorized() || !isAssembled || !zuriInput_ || !zuriInput_->IsDisassembleButtonDown())
        return;
    PlayerZuri* cat = cat_.Get();
    if (!cat)
        return;
    // Inside a jelly block the press is used up by the refusal animation and the cat stays joined.
    if (kittyController_ && kittyController_->CheckInJellyBlock(cat->transform()->position())) {
        if (PlayerAnimation* look = PlayerAnimation::Of(cat))
            look->PlayUnableToDisassemble();
        return;
    }
    cat->TryDisAssemble();
}

void ZuriAbilitySwap::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    if (!cat || !AbilityAuthorized() || !TestForToastPlayer())
        return;
    PlayerToast* toast = checkToast_.Get();
    const bool catSwims = cat->MovementState.CurrentState == MovementStates::SwimmingIdle;
    const bool toastSwims = toast->MovementState.CurrentState == MovementStates::SwimmingIdle;
    // A swimming cat takes only a toast that is swimming too, while a cat that is not swimming
    // takes either kind. The toast's own pick-up cooldown must be over in both cases.
    if ((!catSwims || toastSwims) && !toast->InPickUpCD())
        cat->TryAssemble(toast);
}

// Clears the previous result first, so a pass without contact leaves null instead of an old toast.
// Hits on the Player layer that carry no PlayerToast are skipped, and the first toast found wins.
bool ZuriAbilitySwap::TestForToastPlayer() {
    checkToast_ = nullptr;
    const PlayerZuri* cat = cat_.Get();
    if (!cat)
        return false;
    for (engine::phys2d::Collider2D* hit : CharacterBoxTest::Overlap(
             *cat, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), toastCastResult_)) {
        checkToast_ = hit->transform()->GetComponent<PlayerToast>();
        if (checkToast_)
            return true;
    }
    return false;
}

// Separating switches the float object off whatever canFloat says. Joining with canFloat false
// leaves that object as it was.
void ZuriAbilitySwap::SetAbilityState(bool state, bool canFloat) {
    isAssembled = state;
    if ((!state || canFloat) && zuriFloatAbility)
        zuriFloatAbility->gameObject()->SetActive(state);
    // Comes after SetActive so that the rebuilt cache sees the float object's new state.
    if (engine::platformer::Character* owner = character())
        owner->CacheAbilities();
}

void ZuriAbilitySwap::Assemble(bool canFloat) {
    SetAbilityState(true, canFloat);
    if (AssembleFeedbacks)
        AssembleFeedbacks->PlayFeedbacks(character()->transform()->position(), 1);
}

void ZuriAbilitySwap::DisAssemble() {
    SetAbilityState(false, true);
    if (DisAssembleFeedbacks)
        DisAssembleFeedbacks->PlayFeedbacks(character()->transform()->position(), 1);
}

PlayerToast* ZuriAbilitySwap::checkToast() const {
    return checkToast_.Get();
}
