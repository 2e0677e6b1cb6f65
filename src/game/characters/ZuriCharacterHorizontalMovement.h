#pragma once
// The game's walking: the framework's, with a developer two-player mode in which the toast's
// directional jump buttons walk the assembled cat, and a landing check that leaves dashes and swims
// alone.

#include "engine/core/Object.h"
#include "engine/platformer/CharacterHorizontalMovement.h"

class PlayerZuri;
class ZuriInputManager;

class ZuriCharacterHorizontalMovement : public engine::platformer::CharacterHorizontalMovement {
public:
    // The developer two-player mode, for every cat.
    static inline bool ToastInterupt = false;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void HandleInput() override;

protected:
    void CheckJustGotGrounded() override;

private:
    engine::Ref<ZuriInputManager> _zuriInputManager;
    engine::Ref<PlayerZuri> _playerZuri;
};
