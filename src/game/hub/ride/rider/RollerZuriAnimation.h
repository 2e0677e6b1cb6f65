#pragma once
// The rider's presentation: what the rider and the course objects ask of the cat on its toast and the
// parts the rider's rules read (the immunity blink, the speed lines, the sounds): the motions that
// hand control back to the rider (jump, float, throw and the toast's return, the fall of a throw from
// the air, a paddle's bounce, flight and landing), their poses (the cat model's animator state, its
// holder's place, the three toasts, the spray under the board) and squash and stretch, the spins, the
// booster charge, the fall-in intro, the ending with its stretch and launch, and the worm hole's way
// out. Each motion of one kind replaces the last through its handle: jump, float, fall, bounce and
// anchor moves share `jumpTween`, the stretches `visualStretchTween`.
//
// The charge rises by 0.1 per press and the stretch by 0.17, both in single precision and clamped to
// 0..1: ten presses launch a booster. The stretch reaches its target in 0.2 s and then decays to 0
// over 1 s on the same handle, so a press interrupts the decay and starts from the value reached:
// six presses a fifth of a second apart launch the ending, presses a second apart never do.
//
// The worm hole opens ahead of the rider in the ending: each press there swells it a step
// (`ExpandWormHole`), and the launch opens it to its maximum, where it takes the rider in and draws
// the way out to a star.

#include "DrumelRunTime/StretchTween.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/tween/AnimationCurve.h"
#include "game/characters/presentation/KittyModelHolder.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

class Flicker;
class RollerPlayerSplash;
class RollerTrackRenderer;
class RollerSFX;
class RollerZuriPlayer;

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine

class RollerZuriAnimation : public engine::Behaviour, public KittyModelHolder {
public:
    static constexpr const char* ANIMATION_RUN = "Roller Run";
    static constexpr const char* ANIMATION_JUMP = "Roller Flying";
    static constexpr const char* ANIMATION_IDLE = "Roller Sit";
    static constexpr const char* ENDING_VFX1_SIZE = "_size";
    static constexpr const char* ENDING_VFX1_MOVENET = "_ParticleMovement";
    static constexpr const char* ENDING_VFX2_EFFECT = "_EffectValue";

    static constexpr float kBoosterStep = 0.1f;
    static constexpr float kStretchStep = 0.17f;
    static constexpr float kStretchTime = 0.2f;
    static constexpr float kStretchDecayTime = 1;
    static constexpr float kFinishDelay = 2;

    engine::Ref<RollerZuriPlayer> player;
    // Its whole blink is the rider's immunity time.
    engine::Ref<Flicker> immuteFlicker;
    engine::Ref<engine::ParticleSystem> speedPS;
    // The cat model's animator; the cat skin changer hands over each new model's.
    engine::Ref<engine::Animator> mainAnimator;
    engine::Ref<RollerSFX> sfx;
    // The spray under the board, playing while the pose is surfing.
    engine::Ref<RollerPlayerSplash> splash;
    engine::Ref<engine::Transform> zuriTF;
    engine::Ref<engine::Transform> toastTF;
    engine::Ref<engine::Transform> stretchTF;
    engine::Ref<engine::Transform> visualRotationTF;
    engine::Ref<engine::Transform> toastRotationTF;
    // The cat model's holder, moved by the running and spinning poses so that the model stands on
    // the track or turns about its middle; `orgAnimationLocalPos` is where it starts.
    engine::Ref<engine::Transform> zuriVisualTF;
    engine::Vector3 runAnimatonOffset;
    engine::Vector3 spinAnimatonOffset;
    engine::Vector3 orgAnimationLocalPos;
    // The toast models: the board under the cat, the one on its back, the thrown one.
    engine::Ref<engine::GameObject> surfToast;
    engine::Ref<engine::GameObject> backToast;
    engine::Ref<engine::GameObject> playerToast;
    engine::Ref<engine::GameObject> shadowDisc;
    // The intro: the riding model is hidden while the intro model falls in and the look target sinks.
    engine::Ref<engine::GameObject> inGamePlayerGO;
    engine::Ref<engine::GameObject> introPlayerGO;
    engine::Ref<engine::Transform> lookAtTF;
    // The intro's cat and toast, spinning as they fall.
    engine::Ref<engine::Transform> introKittyTF;
    engine::Ref<engine::Transform> introToastTF;
    engine::Vector3 introSpinAxis = engine::Vector3::up();
    float introKittyStartY = 4;
    float introKittyEndY = 1.8f;
    // Rises from under the track with the ending's jump.
    engine::Ref<engine::Transform> launcherTF;
    // The worm hole's way out: the hole grows by presses up to `wormHoleScaleMax`, then closes and
    // draws a path (clipped along its spline, a band of the ride's own 3D kind) to a star.
    engine::Ref<engine::Transform> wormHoleTF;
    float wormHoleScaleMax = 1;
    engine::Ref<engine::Transform> starNode;
    engine::Ref<RollerTrackRenderer> pathGenerator;
    float pathGeneratorClipLength = 0.2f;
    engine::Ref<engine::Transform> lookTargetEndPose;
    // The shadow's size follows the rider's height: its scale from the first to the second of
    // `shadowRadiusRange` as the height goes through `shadowHeightRange`.
    engine::Vector2 shadowRadiusRange{1, 0.4f};
    engine::Vector2 shadowHeightRange{0, 4};
    // The ending's camera, whose field of view the stretch widens through `dollyZoomRange`.
    engine::Ref<engine::Camera> endingCamera;
    engine::Vector2 dollyZoomRange{55, 100};
    // The launch effects: hidden while riding, shown in the ending, intense while a press charges.
    std::shared_ptr<engine::Material> endingVFXMat1;
    std::shared_ptr<engine::Material> endingVFXMat2;
    float endingVFX1SizeHide = 1;
    float endingVFX1SizeShow = 0.45f;
    float endingVFX1SizeIntense = 0.24f;
    float endingVFX1MovementShow = 1;
    float endingVFX1movementIntense = 1;
    float endingVFX2EffectHide = 1;
    float endingVFX2EffectShow = 0.63f;
    float endingVFX2EffectIntense = 0.22f;
    // Up and back down over a jump.
    engine::AnimationCurve jumpCurve{{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}};
    // A paddle's landing: up from under the track, quick at first.
    engine::AnimationCurve switchLandCurve{{0, 0, 0, 2}, {1, 1, 0, 0}};

    float jumpTime = 0.4f;
    float jumpHeight = 1;
    float floatTime = 0.3f;
    float floatHeight = 3;
    float fallTime = 0.4f;
    float throwTime = 0.3f;
    float toastFallTime = 0.2f;
    float throwHeight = 3;
    float throwStartOffset = 0.5f;
    float endingMoveZ = 300;
    float introCamLookHeight = 18;
    float introPlayerHeight = 30;
    float introDuration = 2;
    float endingJumpHeight = 6;
    float endingJumpDuration = 2;

    // Squash and stretch of `stretchTF`, whose depth stays as it is.
    StretchTween visualStretch = StretchTween::LockZ();

    TweenID visualStretchTween;
    TweenID toastRotationTween;
    TweenID holeTween;
    TweenID expandTween;
    TweenID jumpTween;
    TweenID toastThrowTween;
    TweenID fovTween;
    TweenID visualRotationTween;
    TweenID introTween;
    TweenID introKittySpin;
    TweenID introToastSpin;
    TweenID recoverTween;

    float boosterValue = 0;
    float fovStretchValue = 0;

    // The immunity time: the blink's whole duration, 0 without a blink.
    float ImmuteDuration() const;
    // Posts the named sound of `sfx` on this object; nothing for an empty name or without `sfx`.
    void PlaySound(std::string RollerSFX::*name);
    void PlaySpeedLines(bool on);

    // Up to `jumpHeight` over `jumpTime`; at the end back on the board, the rider surfing.
    void JumpTween();
    // Up to `floatHeight` over `floatTime`, down over `fallTime` from wherever it is; then surfing.
    void FloatTween();
    // The toast rises `throwHeight` over `throwTime` and falls back over `toastFallTime`; then the
    // rider has it again.
    void DisassembleOnSurfing();
    // As from surfing, and the cat drops to the board over `fallTime` at once.
    void DisassembleOnFloating();
    void TweenToAnchor(engine::Vector3 position);
    void FallVoid();
    void BounceTween(float height, float time);
    void BounceTravelTween(engine::Transform* target, float time);
    void TravelLand();
    void ResetZuri();
    void BoosterAdd();
    void BoosterReset() { boosterValue = 0; }
    void StretchFOV();
    // The ending camera's field of view at that share of `dollyZoomRange`.
    void SetDollyZoomFOV(float lerp);
    // Back to the range's start after 0.15 s, over 1 s.
    void RecoverFOV();
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // The skin changer's new cat model: its animator becomes `mainAnimator`.
    void SetKittyModel(KittyModel* model) override;
    void PlaySurfPose();
    void PlayFloat();
    void PlayRun();
    void PlayJump();
    void PlaySpin();
    void SetAssemble(bool assembled);
    // Three turns about the travel's side axis in 3 s, with a sideways stretch.
    void AntiGravitySpin();
    // The cat's spin put at its end and the thrown toast turned three times in 1.6 s.
    void ToastSpin();
    void ResetZuriRotation();
    // Back to the bound scale at once.
    void ResetStretch();
    void JumpStretch();
    void SpinStretch();
    void LandStretch();
    // One press on the worm hole: it grows a twentieth of its maximum and shrinks back; grown full,
    // the ride is finished and the hole gives way to the path and its star.
    void ExpandWormHole();
    // Up and back down over `endingJumpDuration`; then the rider is in the ending.
    void PlayEnding();
    // The fall onto the track over `introDuration`; its end starts the ride (`RollerIntroEnd`) and
    // shows the ride's touch controls.
    void PlayIntro();

private:
    enum class Effects { Hide, Show, Intense };
    void SetEffects(Effects effects);
    void ThrowToast();
    void WormHoleShrink();
    void Pose(const char* state, float speed, engine::Vector3 holder, bool splashOn);
    void RevealPath();
    void LayOutWayOut(RollerTrackRenderer& path) const;
    void Stretch(StretchTween::Axis axis, float value, float delay, float time, engine::Easing easing,
                 float overshoot = 1);
    void Spin(engine::Transform* spin, TweenID& handle, float turnsPerSecond);
    void StretchFOVEnd();
    void Launch();
    void SetPitch(float value);
};
