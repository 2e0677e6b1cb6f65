/*
 * Gives abilities their shared base behaviour: finding the character around them, deciding whether
 * they may act, and playing their feedbacks. Start calls Initialization, which caches the
 * references the accessors hand out, so those are empty before Start. ProcessAbility overrides are
 * expected to ask AbilityAuthorized themselves, as nothing here calls it.
 */
#include "engine/platformer/CharacterAbility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/InputManager.h"
#include "engine/render/Animator.h"

#include <algorithm>

namespace engine::platformer {

Character* CharacterAbility::character() const {
    return character_.Get();
}
BodyController* CharacterAbility::controller() const {
    return controller_.Get();
}
InputManager* CharacterAbility::inputManager() const {
    return inputManager_.Get();
}
Animator* CharacterAbility::animator() const {
    return animator_.Get();
}

bool CharacterAbility::AbilityAuthorized() const {
    if (!AbilityPermitted)
        return false;
    Character* owner = character_.Get();
    // Without a character there are no states to compare, so a permitted ability counts as
    // authorised.
    if (!owner)
        return true;
    const MovementStates movement = owner->MovementState.CurrentState;
    const CharacterConditions condition = owner->ConditionState.CurrentState;
    return std::find(BlockingMovementStates.begin(), BlockingMovementStates.end(), movement) ==
               BlockingMovementStates.end() &&
           std::find(BlockingConditionStates.begin(), BlockingConditionStates.end(), condition) ==
               BlockingConditionStates.end();
}

void CharacterAbility::Start() {
    Initialization();
}

void CharacterAbility::Initialization() {
    Character* owner = GetComponentInParent<Character>(true);
    character_ = owner;
    if (owner) {
        // Prefers the controller the character already holds and looks on its object only when
        // that is still null.
        controller_ = owner->controller() ? owner->controller() : owner->GetComponent<BodyController>();
        inputManager_ = owner->LinkedInputManager;
        animator_ = owner->CharacterAnimator;
    } else {
        // With no character, the input manager and animator are not set here, so an ability can
        // still drive a body without them.
        controller_ = GetComponentInParent<BodyController>(true);
    }
    initialized_ = true;
    // Comes last, so an override finds the references above already cached.
    InitializeAnimatorParameters();
}

void CharacterAbility::SetInputManager(InputManager* manager) {
    inputManager_ = manager;
}

void CharacterAbility::EarlyProcessAbility() {
    if (inputManager_.Get())
        HandleInput();
}

void CharacterAbility::PlayAbilityStartFeedbacks() {
    if (AbilityStartFeedbacks)
        AbilityStartFeedbacks->PlayFeedbacks(transform()->position());
}

void CharacterAbility::StopStartFeedbacks() {
    if (AbilityStartFeedbacks)
        AbilityStartFeedbacks->StopFeedbacks();
}

void CharacterAbility::PlayAbilityStopFeedbacks() {
    if (AbilityStopFeedbacks)
        AbilityStopFeedbacks->PlayFeedbacks(transform()->position());
}

} // namespace engine::platformer
