#pragma once
// The rider's presentation: what the rider and the course objects ask of the cat on its toast and the
// parts the rider's rules read (the immunity blink, the speed lines, the sounds). Built so far: the
// timing of the motions that hand control back to the rider (jump, float, throw and the toast's
// return, the fall of a throw from the air), the booster charge and the ending's stretch with its
// launch. Each motion of one kind replaces the last through its handle: jump, float, fall, bounce
// and anchor moves share `jumpTween`. Poses, spins, squash and stretch, the intro and the camera's
// field of view are not built yet; their calls do nothing.
//
// The charge rises by 0.1 per press and the stretch by 0.17, both in single precision and clamped to
// 0..1: ten presses launch a booster. The stretch reaches its target in 0.2 s and then decays to 0
// over 1 s on the same handle, so a press interrupts the decay and starts from the value reached:
// six presses a fifth of a second apart launch the ending, presses a second apart never do.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

#include <string>

class Flicker;
class RollerSFX;
class RollerZuriPlayer;

namespace engine {
class ParticleSystem;
}

class RollerZuriAnimation : public engine::Behaviour {
public:
    static constexpr float kBoosterStep = 0.1f;
    static constexpr float kStretchStep = 0.17f;
    static constexpr float kStretchTime = 0.2f;
    static constexpr float kStretchDecayTime = 1;
    static constexpr float kFinishDelay = 2;

    engine::Ref<RollerZuriPlayer> player;
    // Its whole blink is the rider's immunity time.
    engine::Ref<Flicker> immuteFlicker;
    engine::Ref<engine::ParticleSystem> speedPS;
    engine::Ref<RollerSFX> sfx;
    engine::Ref<engine::Transform> zuriTF;
    engine::Ref<engine::Transform> toastTF;
    engine::Ref<engine::Transform> stretchTF;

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

    TweenID jumpTween;
    TweenID toastThrowTween;
    TweenID fovTween;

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

    void PlaySurfPose() {}
    void PlayFloat() {}
    void AntiGravitySpin() {}
    void PlayEnding() {}
    void PlayIntro() {}

private:
    void ThrowToast();
    void StretchFOVEnd();
    void Launch();
    void SetPitch(float value);
};
