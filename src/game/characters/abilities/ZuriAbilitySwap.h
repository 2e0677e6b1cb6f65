#pragma once
// The cat's joining and separating: the disassemble button throws the riding toast off, and a toast
// touching the cat is caught. It also keeps the float jump's object active exactly while a living
// toast rides on the cat, so the float takes part in the ability passes only then.

#include "engine/platformer/CharacterAbility.h"
#include "game/characters/abilities/CharacterBoxTest.h"

class KittyController;
class PlayerToast;
class PlayerZuri;
class ZuriCharacterFloat;
class ZuriInputManager;

class ZuriAbilitySwap : public engine::platformer::CharacterAbility {
public:
    engine::Ref<ZuriCharacterFloat> zuriFloatAbility;
    bool isAssembled = true;
    std::shared_ptr<engine::platformer::FeedbackPlayer> AssembleFeedbacks;
    std::shared_ptr<engine::platformer::FeedbackPlayer> DisAssembleFeedbacks;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;
    void ProcessAbility() override;
    // True when a toast touches the cat; the toast is then in `checkToast`.
    virtual bool TestForToastPlayer();

    void SetAbilityState(bool state, bool canFloat);
    void Assemble(bool canFloat);
    void DisAssemble();

    PlayerToast* checkToast() const;

private:
    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
    engine::Ref<KittyController> kittyController_;
    engine::Ref<PlayerToast> checkToast_;
    CharacterBoxTest::Buffer toastCastResult_{};
};
