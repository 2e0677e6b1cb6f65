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

    // The least of the toast's operations that the cat calls; the toast completes them.
    float weight = 2;
    bool isDeadBody = false;
    float pickUpCD = 0.2f;
    bool isVisible = true;
    bool CanProssess() const { return !isDeadBody; }
    bool InPickUpCD() const;
    void ResetPickUpCD();
    void ResetEnterToasterCD();
    bool InEnterToasterCD() const;
    void SetVisible(bool state);
    void SetPlayable(bool state);
    void SetInControl(bool state);
    void UpdateGravityWhenControlChanged();
    bool CheckInJelly(engine::Vector3 position);
    bool TestOverlaping(engine::Vector3 position);
    void SetJellyBlockPassEnabled(bool enabled);
    void EnterJelly();
    void ThrowOut(engine::Vector2 launchDirection);
    void SwapFreeze() {}
    void SwapUnFreeze() {}

    void Initialization() override;

    PlayerToastState* ToastState() const;
    ToastController* toastController() const { return _toastController.Get(); }

private:
    engine::Ref<ToastController> _toastController;
    float _pickUpTimeStamp = 0;
    int64_t _enterToasterFrameCount = 0;
};
