#pragma once
// The toast: the game's character on the toast's controller with the toast's state record. Exactly
// one toast of a level is in control; the others are passive containers (immutable).

#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacter.h"

class PlayerToastState;
class ZuriSFX;

class PlayerToast : public ZuriCharacter {
public:
    engine::Ref<ZuriSFX> sfx;
    bool inControl = false;
    // Hangs after flying into a wall or a ceiling, in seconds.
    float freezeOnWallDuration = 0.2f;
    float freezeOnCeilingDuration = 0.4f;

    void Initialization() override;

    PlayerToastState* ToastState() const;
    ToastController* toastController() const { return _toastController.Get(); }

private:
    engine::Ref<ToastController> _toastController;
};
