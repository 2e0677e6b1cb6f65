#pragma once
// A cat with this ability kills the toast the player controls when it touches it; toasts not in
// control are passive containers and are left alone.

#include "engine/platformer/CharacterAbility.h"
#include "game/characters/abilities/CharacterBoxTest.h"

class PlayerToast;

class KittyCharacterEatToast : public engine::platformer::CharacterAbility {
public:
    void ProcessAbility() override;
    // The toast in control that touches the character, or none.
    virtual PlayerToast* TestForToastPlayer();

private:
    CharacterBoxTest::Buffer toastCastResult_{};
};
