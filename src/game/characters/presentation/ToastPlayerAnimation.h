#pragma once
// The look of the toast: flip-jump spins, squash and stretch of the slice, the blend-shape jump and
// extrusion poses, facing its top towards a surface or away from a launch, the floating pose, the
// spawn pop and the death fall. It decides nothing: the toast, its abilities and the gadgets call it.
// Without a visual set by its owner it builds the slice drawn as simple shapes when it wakes.

#include "DrumelRunTime/StretchTween.h"
#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {
class Outline;
class Transform;
class Tween;
} // namespace engine

class ToastModel;
class Vibrator;

class ToastPlayerAnimation : public engine::Behaviour {
public:
    static constexpr int DEATH_TASK = 0;
    static constexpr float jumpSpinDelay = 0.1f;
    static constexpr float kSpinTime = 1.6f;
    static inline const engine::Vector3 launchStretchSize{0.4f, 5, 1};

    engine::Ref<engine::Transform> stretchTF;
    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Transform> rotationTF;
    engine::Ref<Vibrator> vibrator;
    engine::Ref<ToastModel> toastModel;
    std::vector<engine::Ref<engine::Outline>> outlineParts;
    engine::Vector3 rotOrgLocalPos = engine::Vector3::zero();
    engine::Vector3 floatingAngle{0, 90, -90};
    engine::Vector3 deathAngle{0, 90, -90};
    engine::Vector3 rotDefaultAngle{-180, 0, 0};
    StretchTween visualStretch = StretchTween::LockZ();

    TweenID visualFacingTween;
    TweenID visualRotationTween;
    TweenID visualStretchTween;
    TweenID visualPosZTween;
    TweenID visualPosTween;
    TweenID extrudeSKTween;
    TweenID jumpSKTween;

    // The presentation on a character's model node (or below the object), or null.
    static ToastPlayerAnimation* Of(const engine::Component* character);

    void Awake() override;
    void OnDestroy() override;

    void SetInControl(bool state);
    // Spins: `amount` turns about the model's spin axis over 1.6 s, ease out quad, after `delay`.
    void ThrowSpin();
    void GroundJumpSpin(bool isFacingRight);
    void WallJumpSpin(bool isFacingRight);
    void EndSpin();
    void Spin(float amount, float delay);
    void PauseAnimation();
    void ResumeAnimation();

    void ResetStretch();
    void LandStretch();
    void StretchRecover();
    void JumpStretch();
    void SquashDown();
    // The top faces away from the launch, the jump pose runs in and the slice is stretched at once.
    void ToasterLaunchStretch(engine::Vector3 launchDirection);

    void TopFacing(engine::Vector3 direction);
    void PlayFloating();
    void HitObstacle();
    void ResetVisualTF();
    void ResetAnimation();

    engine::Tween& SpawnScale();
    // About 2 s: the shake's wait, then the fall; ends cancelled by CancelDeath or a removal.
    engine::Task<void> PlayDeath();
    void CancelDeath();
    void SetFrontRender(bool) {}

    // The new model takes the old one's in-control state and poses; the old object goes.
    void SetToastModel(ToastModel* model);
    void SaveRotOrgLocal();
    void UpdateOutlines();

private:
    void SetExtrusion(float value);
    void SetJump(float value);
    void CancelBlendTweens();
    void BuildDefaultVisual();
};
