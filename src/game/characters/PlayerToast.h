#pragma once
// The toast: the game's character on the toast's controller with the toast's state record. It rides
// on the cat (hidden, only its gravity running) or acts on its own. Exactly one toast of a level is
// in control and takes the player's toast input; the others are passive containers (immutable).

#include "engine/math/Vector2.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/gadgets/IObjectWeight.h"

#include <cstdint>

class PlayerToastState;
class PlayerZuri;
class ZuriSFX;

class PlayerToast : public ZuriCharacter, public IObjectWeight {
public:
    // Frames after a throw during which toast slots ignore the toast.
    static constexpr int kEnterToasterFrames = 2;

    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<ZuriSFX> sfx;
    // Shown on the unique main toast; may be absent.
    engine::Ref<engine::GameObject> uniqueMark;
    // Seconds the toast hangs: after a dash ends on a hit, after slapping into a wall, when a charge
    // begins in the air, after hitting a ceiling.
    float freezeOnDashingHitDuration = 0.5f;
    float freezeOnWallDuration = 0.2f;
    float freezeBeforeChargeDuration = 0.4f;
    float freezeOnCeilingDuration = 0.4f;
    engine::Vector2 normalMaxVelocity{100, 40};
    engine::Vector2 dashingMaxVelocity{100, 100};
    float weight = 2;
    // Seconds after a throw during which the cat cannot catch this toast again.
    float pickUpCD = 0.2f;
    bool playGravityExitSFX = true;
    // A body that can never take control.
    bool isDeadBody = false;
    bool initShowInScene = true;
    bool isVisible = false;
    bool inControl = false;

    void Initialization() override;
    void Disable() override;
    void Reset() override;
    void Respawn() override;
    void SetGravityZone(engine::platformer::GravityZone* zone) override;
    void ExitGravityZone(engine::platformer::GravityZone* zone) override;
    // The ordinary death: frozen, the death sound, then the base kill. A dead toast ignores it.
    void Kill() override;

    PlayerToastState* ToastState() const;
    ToastController* toastController() const { return _toastController.Get(); }
    float Weight() const override { return weight; }
    bool CanProssess() const { return !isDeadBody; }
    bool InPickUpCD() const;
    bool InEnterToasterCD() const;

    // Shows or hides the toast; hidden, every ability but the gravity is off and so are collisions.
    void SetVisible(bool state);
    // Visibility plus waking (a disabled toast respawns) or freezing.
    void SetPlayable(bool state);
    void SetInControl(bool state);
    // In control: adopts the gravity zone at its position, if any. Not in control: leaves its zone.
    void UpdateGravityWhenControlChanged();

    void UpdateMaxVelocity();
    void ResetPickUpCD();
    void ResetEnterToasterCD();
    bool CheckInJelly(engine::Vector3 position);
    // Whether the body at that position would overlap the platforms it collides with.
    bool TestOverlaping(engine::Vector3 position);
    void SetJellyBlockPassEnabled(bool state);

private:
    engine::Ref<ToastController> _toastController;
    float _pickUpTimeStamp = 0;
    int64_t _enterToasterFrameCount = 0;
};
