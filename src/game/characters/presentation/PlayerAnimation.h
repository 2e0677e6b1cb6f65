#pragma once
// The look of the cat: the model's animator states, chained random idles (one of them a sleep with
// its snore), squash and stretch, spins, the portal, tube, spawn and death motions, the toast models
// riding on its back and the cat skin model. It decides no game state: the cat, its abilities, the
// player registry and the level flow call it. Without a visual set by its owner it builds the cat
// (with its tail and the toast on its back) drawn as simple shapes when it wakes.

#include "Drumel.Common/Direction.h"
#include "DrumelRunTime/StretchTween.h"
#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Outline;
class PositionConstraint;
class RotationConstraint;
class Transform;
class Tween;
} // namespace engine

class Blip;
class KittyModel;
class ToastModel;
class Vibrator;
class ZuriSFX;

class PlayerAnimation : public engine::Behaviour {
public:
    static constexpr const char* ANIMATION_SWIM = "Swim";
    static constexpr const char* ANIMATION_RUN = "Run";
    static constexpr const char* ANIMATION_IDLE = "Idle";
    static constexpr const char* ANIMATION_JUMP = "Jump";
    static constexpr const char* ANIMATION_MEOW = "Meow";
    static constexpr const char* ANIMATION_FREEZE = "Freeze";
    static constexpr const char* ANIMATION_DIZZY = "Dizzy";
    static constexpr const char* ANIMATION_DRINK = "KittyRig|PuzzleDrink";
    static constexpr const char* CLONE = "Dead";
    static constexpr int DEATH_TASK = 0;

    engine::Ref<engine::Transform> visualTF;
    engine::Ref<engine::Transform> visualRotationTF;
    engine::Ref<engine::Transform> gravityRefTF;
    engine::Ref<Blip> blip;
    engine::Ref<KittyModel> kittyModel;
    engine::Ref<ZuriSFX> zuriSFX;
    engine::Ref<engine::Transform> toastNode;
    engine::Ref<ToastModel> toastOnBack;
    engine::Ref<ToastModel> cloneToastOnBack;
    engine::Ref<engine::GameObject> extraKitty;
    engine::Ref<engine::PositionConstraint> toastOnBackPosConstraint;
    engine::Ref<engine::RotationConstraint> toastOnBackRotConstraint;
    engine::Ref<engine::Transform> wallClimbTF;
    float wallClimbOffset = 0.5f;
    std::vector<engine::Ref<engine::Outline>> outlineParts;
    engine::Ref<engine::Outline> mainOutline;
    engine::Color normalColor = engine::Color(0.12f, 0.08f, 0.05f, 1);
    engine::Color swapActiveColor = engine::Color(2.0f, 1.6f, 0.4f, 1);
    engine::Ref<Vibrator> vibrator;
    float AntiGSpinTime = 1;
    bool haveAnimator = true;
    std::vector<std::string> randomIdleAnimations{"Idle Look", "Idle Stretch", "Idle Lick", "Idle Yawn",
                                                  "Idle Sleep"};
    int randomSleepAnimationIndex = 4;
    float randomAnimationWaitTime = 5;
    bool canPlayRandomIdle = true;
    StretchTween visualStretch = StretchTween::LockZ();
    engine::Vector3 visualTFStartLocalPos;
    engine::Vector3 visualRotationTFStartPos;
    engine::Vector3 wallClimbStartLocalPos;
    float nextRandomAnimationTime = 0;
    float startSpinTime = 0;
    int spinCount = 0;
    int toastAnchorIndex = 0;
    bool isToastOnBack = false;
    bool isCloneToastOnBack = false;
    bool inRandomAnimation = false;
    bool inIdleAnimation = false;
    bool inSleepSFX = false;

    TweenID visualRotationTween;
    TweenID visualStretchTween;
    TweenID visualScaleTween;
    TweenID visualPosTween;
    TweenID visualPosZTween;
    TweenID toastOnBackTween;
    TweenID enterTubeStretch;
    TweenID moveToTubeTween;

    // The presentation on a character's model node (or below the object), or null.
    static PlayerAnimation* Of(const engine::Component* character);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Animator states; each does nothing without an animator and a tail.
    void PlayIdle();
    void PlayRun();
    void PlaySwim();
    void PlayJump();
    void PlayFreeze();
    void PlayMeow();
    void PlayDizzy();
    void PlayDrink();
    void Play(std::string_view state);
    void PlayRandomIdle();
    void PlayRandomIdle(int index);
    void CancelRandomAnimation();
    void StartRandomAnimationTimer();
    void ForceResetAnimationTimer();
    void SetAnimatorEnable(bool state);

    void AntiGravitySpin();
    void SkipRotation();
    void JumpStretch();
    void StretchVisual();
    void ResetKittyVisual();
    engine::Tween& TweenVisualTo(engine::Vector3 position);
    engine::Tween& EnterPortalScale();
    engine::Tween& EnterPortalSpin();
    void PreEnterTubeSquash(engine::Vector3 tubeCenter, float enterDuration);
    void CancelPreEnterTubeSquash();
    void OnExitTubeEntrance();
    engine::Tween& SpawnScale(float overshoot);
    void PlayUnableToDisassemble();

    void RecordSpinStart();
    void FlagSpin();
    // More than 4 spins a second over more than 6 s.
    bool CheckDizzy() const;

    void SetWalkDirection(Direction direction);

    void SetToastOnBack(bool show, bool alive);
    void SetCloneToastOnBack(bool show);
    // Of two models from a toast skin, the one named "Dead" becomes the clone on the back.
    void SetToastModels(const std::vector<ToastModel*>& models);
    void UpdateToastConstraint();
    void SetKittyModel(KittyModel* model);

    void SetSwapActiveOutline(bool state);
    void UpdateOutlines();

    // Started and not awaited; CancelDeath during the first wait means the fall never starts.
    void PlayDeath();
    void CancelDeath();

    void OnFlip();
    void OnLand();
    void SetExtraKitty(bool state);
    void SetFrontRender(bool) {}

private:
    void PlayActive(const char* state, bool tailJump);
    engine::Animator* animator() const;
    bool RandomIdlesUsable() const;
    bool SleepIndexUsable() const;
    void PostSound(const std::string& name);
    void BuildDefaultVisual();
    engine::Task<void> DeathSequence();
    bool inEnterTubeSquash_ = false;
    bool started_ = false;
};
