#pragma once
// The toast's own move: press a toast-jump button while it stands on something (ground, a wall it
// faces away from, butter), hold to charge a longer jump, release to jump. The height is fixed; the
// hold adds horizontal speed along a curve, and a charge held too long is cancelled after a warning.
// The same ability throws the toast off the cat and performs the fixed jump after a position swap.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/tween/AnimationCurve.h"
#include "tween/TweenID.h"

#include <functional>

class PlayerToast;
class PlayerToastState;
class ToastController;
class ZuriCharacterGravity;
class ZuriInputManager;

class ToastCharacterFlipJump : public engine::platformer::CharacterAbility {
public:
    enum class ForceModes { AddForce = 0, SetForce = 1 };
    static constexpr const char* _wallJumpingAnimationParameterName = "WallJumping";
    static constexpr float jumpChargeFeverTime = 1.4f;

    float InputBufferDuration = 0;
    engine::Vector2 JumpForce{10, 4};
    engine::Vector2 JumpForceGlass{10, 4};
    engine::Vector2 JumpForceGlassVertical{0, 4};
    engine::Vector2 JumpForceButter{0, 4};
    engine::Vector2 LaunchForce{0, 10};
    float jumpChargeSFXDelay = 0.2f;
    float jumpChargeCD = 0.2f;
    float jumpChargeMaxDistance = 10;
    float jumpChargeMaxTime = 1;
    engine::AnimationCurve jumpChargeCurve{{0, 0, 1, 1}, {1, 1, 1, 1}};
    float jumpCancelTime = 2.5f;
    float jumpCancelWarnTime = 0.5f;
    bool ShouldReduceNumberOfJumpsLeft = true;
    ForceModes ForceMode = ForceModes::AddForce;
    bool ForceFlipTowardsDirection = false;
    // The characters' own jump button also works as the plain toast jump (a scene whose cat stays
    // frozen lets the player's one jump press move the toast).
    bool jumpButtonJumps = false;
    float RaycastVerticalOffset = 0;
    float WallClingingTolerance = 0.3f;
    float MovingPlatformsJumpCollisionOffDuration = 0.05f;
    std::function<void()> OnWallJump;

    engine::Vector2 ChargingForce() const { return _chargingForce; }
    void ChargingForce(engine::Vector2 force) { _chargingForce = force; }
    float ChargeLerp() const { return _chargeLerp; }
    float LastJumpAt() const { return _lastJumpAt; }
    bool IsCharging() const { return _isCharging; }
    bool InDeadState() const;
    bool InFrozenState() const;

    std::string HelpBoxText() const override;
    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void InitializeAnimatorParameters() override;
    void HandleInput() override;
    void ProcessAbility() override;
    void UpdateAnimator() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    void CalculateJumpForce();
    void OnButtonDown(float direction);
    void OnButtonHold();
    virtual void OnButtonTrigger(float direction);
    virtual void DetachFromMovingPlatform();
    virtual void ThrowOut(engine::Vector2 launchDirection);
    virtual void Jump(engine::Vector2 inputForce);
    virtual void HitObstacleTopFacing(engine::Vector3 direction);
    virtual void ResetJumpState();
    virtual void RecordLastJump();
    void SwapJump(engine::Vector2 orgForce, bool facingRight);
    void StopLoop();
    void DisableOnLostControl();
    void CleanUpMovingPlatformOnThrowOut();
    void UpdateControlScheme();
    float GetSwapBufferJumpDirection() const;
    bool JumpConditionMatched() const;

    bool useShoulderJump() const { return _useShoulderJump; }

protected:
    PlayerToastState* _toastState = nullptr;
    engine::Ref<PlayerToast> _playerToast;
    engine::Ref<ToastController> _toastController;
    engine::Ref<ZuriCharacterGravity> _toastGravity;
    engine::Ref<ZuriInputManager> _zuriInputManager;

private:
    float LeftDirection() const;
    float RightDirection() const;
    void FaceBy(float direction);
    bool Grounded() const;
    bool FacingAwayFromWall() const;
    bool OnGlass() const;
    void ApplyForce(engine::Vector2 force);
    void CheckChargeSFX();
    void CheckInputBuffer();

    engine::Vector2 _chargingForce;
    engine::Vector2 _chargingForceBegin;
    float _chargingCDTimestamp = 0;
    float _cancelTimestamp = 0;
    float _cancelWarnTimestamp = 0;
    float _cancelChargeFeverTimestamp = 0;
    float _chargeLerp = 0;
    bool _isCharging = false;
    bool _useShoulderJump = false;
    float _lastJumpAt = 0;
    bool _chargeSpecialPressed = false;
    TweenID chargeFXTween;
};
