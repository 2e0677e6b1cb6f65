#pragma once
// The toast: the game's character on the toast's controller with the toast's state record. It rides
// on the cat (hidden, only its gravity running) or acts on its own. Exactly one toast of a level is
// in control and takes the player's toast input; the others are passive containers (immutable). It
// cannot walk: it moves by its flip jump, by gadget launches and by being thrown off the cat, and it
// sticks to butter. The cat, the swap and the gadgets reach its abilities through the services below.

#include "engine/async/Task.h"
#include "engine/math/Vector2.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/gadgets/IObjectWeight.h"

#include <cstdint>

class PlayerToastState;
class PlayerZuri;
class ToastCharacterFlipJump;
class ToastCharacterFlipJumpPreview;
class ToastCharacterStickToButter;
class ZuriSFX;

namespace engine {
class TrailRenderer;
}

class PlayerToast : public ZuriCharacter, public IObjectWeight {
public:
    // Frames after a throw during which toast slots ignore the toast.
    static constexpr int kEnterToasterFrames = 2;
    // The key of the clone respawn's token on the toast's object (the state record's freeze uses 0).
    static constexpr int DEATH_TASK = 1;
    // Seconds the death takes for a toast without a presentation.
    static constexpr float kDeathAnimationSeconds = 1.5f;
    static constexpr float kCheckPointHideDelay = 0.5f;

    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<engine::TrailRenderer> trailRenderer;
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
    void CacheAbilities() override;
    // The base freeze, and any charge in progress ends without a jump.
    void Freeze() override;
    void Disable() override;
    void Reset() override;
    void Respawn() override;
    void SetGravityZone(engine::platformer::GravityZone* zone) override;
    void ExitGravityZone(engine::platformer::GravityZone* zone) override;
    // In a room with a toast-clone check point the toast passes its soul to a live container there
    // (when it is in control and one exists) and is relaunched from the point without a level reset;
    // otherwise the ordinary death: frozen, the death sound, then the base kill. A dead toast ignores
    // it.
    void Kill() override;

    PlayerToastState* ToastState() const;
    ToastController* toastController() const { return _toastController.Get(); }
    ToastCharacterFlipJump* FlipJumpAbility() const;
    ToastCharacterFlipJumpPreview* FlipJumpAbilityPreview() const;
    ToastCharacterStickToButter* StickToButterAbility() const;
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

    // Takes control after a soul transfer, with the jump recomputed for where this toast stands.
    void SoulTransferToThis();
    // Suspend and restore the jump and preview of the toast in control during a position swap.
    void SwapFreeze();
    void SwapUnFreeze();
    void SetPreviewLine(bool state);
    void SetUniqueMark(bool state);
    // Clears the motion trail and sets whether it emits.
    void SetTrailVisible(bool state);
    // Leaves the cat's back along the direction (turned by the gravity sign).
    void ThrowOut(engine::Vector2 launchDirection);
    // Faces left for a negative value, right for a positive one; zero keeps the facing.
    void SetJumpDirection(float direction);
    // Floats inside a jelly block: frozen and SwimmingIdle, with the ability node active.
    void EnterJelly();
    void ExitSticky();
    void ResetAnimation();
    // The clone respawn: death animation, the point shows, the toast is put there and launched out
    // along the point's up; after a soul transfer it comes back as a container. A reset, disable or
    // destruction of the toast from outside ends it.
    engine::Task<void> PlayDeathAndRespawn(engine::Ref<PlayerCheckPoint> checkPoint,
                                           engine::Vector3 respawnPosition, engine::Vector3 launchDirection,
                                           bool didSoulTransfer);
    bool InDeathSequence() const { return _inDeathSequence; }

private:
    engine::Ref<ToastController> _toastController;
    engine::Ref<ToastCharacterFlipJump> _flipJumpAbility;
    engine::Ref<ToastCharacterFlipJumpPreview> _flipJumpAbilityPreview;
    engine::Ref<ToastCharacterStickToButter> _stickToButterAbility;
    bool _inDeathSequence = false;
    float _pickUpTimeStamp = 0;
    int64_t _enterToasterFrameCount = 0;
};
