#pragma once
// The meow button: one of the cat's meows, drawn from the run's generator, and the meow event; the
// loud meow is the level flow's, when a held reset fires.

#include "engine/platformer/CharacterAbility.h"

class PlayerZuri;
class ZuriInputManager;

class KittyCharacterMeow : public engine::platformer::CharacterAbility {
public:
    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;

    void Meow();
    void MeowLoud();

private:
    engine::Ref<ZuriInputManager> zuriInput_;
    engine::Ref<PlayerZuri> cat_;
};
