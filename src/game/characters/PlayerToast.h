#pragma once
// The toast: the game's character on the toast's controller with the toast's state record. Exactly
// one toast of a level is in control; the others are passive containers (immutable). It cannot walk:
// it moves by its flip jump, by gadget launches and by being thrown off the cat, and it sticks to
// butter. The cat, the swap and the gadgets reach its abilities through the services below.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacter.h"

class PlayerToastState;
class ToastCharacterFlipJump;
class ToastCharacterFlipJumpPreview;
class ToastCharacterStickToButter;
class ZuriSFX;

namespace engine {
class TrailRenderer;
}

class PlayerToast : public ZuriCharacter {
public:
    engine::Ref<engine::TrailRenderer> trailRenderer;
    engine::Ref<ZuriSFX> sfx;
    engine::Ref<engine::GameObject> uniqueMark;
    float freezeOnDashingHitDuration = 0.5f;
    // Hangs after flying into a wall or a ceiling, in seconds.
    float freezeOnWallDuration = 0.2f;
    // Hangs when a charge begins in the air.
    float freezeBeforeChargeDuration = 0.4f;
    float freezeOnCeilingDuration = 0.4f;
    // A body that can never take control.
    bool isDeadBody = false;
    bool inControl = false;

    void Initialization() override;
    void CacheAbilities() override;

    PlayerToastState* ToastState() const;
    ToastController* toastController() const { return _toastController.Get(); }
    ToastCharacterFlipJump* FlipJumpAbility() const;
    ToastCharacterFlipJumpPreview* FlipJumpAbilityPreview() const;
    ToastCharacterStickToButter* StickToButterAbility() const;
    bool CanProssess() const { return !isDeadBody; }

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
    // Takes control after a soul transfer, with the jump recomputed for where this toast stands.
    void SoulTransferToThis();

private:
    engine::Ref<ToastController> _toastController;
    engine::Ref<ToastCharacterFlipJump> _flipJumpAbility;
    engine::Ref<ToastCharacterFlipJumpPreview> _flipJumpAbilityPreview;
    engine::Ref<ToastCharacterStickToButter> _stickToButterAbility;
};
