#pragma once
// Base of the framework's abilities. A character runs its abilities' hooks in its cached order; an
// ability acts only while permitted and authorised (neither the movement nor the condition state is
// one that blocks it). It initialises in Start, so a character built whole by a template has every
// object in place first. `Configure` reads the ability's fields from a character file.

#include "engine/core/Component.h"
#include "engine/platformer/CharacterStates.h"
#include "engine/platformer/FeedbackPlayer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
}
namespace engine::phys2d {
class Collider2D;
}

namespace engine::platformer {

class BodyController;
class Character;
class CharacterSettings;
class InputManager;

class CharacterAbility : public Behaviour {
public:
    bool AbilityPermitted = true;
    std::vector<MovementStates> BlockingMovementStates;
    std::vector<CharacterConditions> BlockingConditionStates;
    std::shared_ptr<FeedbackPlayer> AbilityStartFeedbacks;
    std::shared_ptr<FeedbackPlayer> AbilityStopFeedbacks;

    bool AbilityInitialized() const { return initialized_; }
    // Permitted, and neither state blocks it.
    virtual bool AbilityAuthorized() const;
    virtual void PermitAbility(bool abilityPermitted) { AbilityPermitted = abilityPermitted; }

    void Start() override;

    virtual std::string HelpBoxText() const { return {}; }
    virtual void Initialization();
    virtual void SetInputManager(InputManager* manager);
    virtual void HandleInput() {}
    // Handles input when the character has an input manager.
    virtual void EarlyProcessAbility();
    virtual void ProcessAbility() {}
    virtual void LateProcessAbility() {}
    virtual void InitializeAnimatorParameters() {}
    virtual void UpdateAnimator() {}
    virtual void ResetAbility() {}
    virtual void OnDeath() {}
    virtual void Flip() {}
    virtual void OnTriggerEnter2D(phys2d::Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(phys2d::Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(phys2d::Collider2D& /*other*/) {}

    // Reads the ability's own fields from a character file's "settings"; subclasses read theirs after
    // the base. A bad value throws, naming the field; fields nobody reads are refused by the loader.
    virtual void Configure(CharacterSettings& /*settings*/) {}

    void PlayAbilityStartFeedbacks();
    void StopStartFeedbacks();
    void PlayAbilityStopFeedbacks();

    Character* character() const;
    BodyController* controller() const;
    InputManager* inputManager() const;
    Animator* animator() const;

protected:
    Ref<Character> character_;
    Ref<BodyController> controller_;
    Ref<InputManager> inputManager_;
    Ref<Animator> animator_;

private:
    bool initialized_ = false;
};

} // namespace engine::platformer
