#pragma once
// The rider's presentation: what the rider and the course objects ask of the cat on its toast (poses,
// jump, float, throw, booster charge, ending, falls and paddle flights) and the parts the rider's
// rules read (the immunity blink, the speed lines, the sounds). The motions themselves are not built
// yet: each call leaves the rider's state to the rider, and the rider's callbacks are called by
// whoever drives the motion (the tests, for now).

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

#include <string>

class Flicker;
class RollerSFX;
class RollerZuriPlayer;

namespace engine {
class ParticleSystem;
}

class RollerZuriAnimation : public engine::Behaviour {
public:
    engine::Ref<RollerZuriPlayer> player;
    // Its whole blink is the rider's immunity time.
    engine::Ref<Flicker> immuteFlicker;
    engine::Ref<engine::ParticleSystem> speedPS;
    engine::Ref<RollerSFX> sfx;
    engine::Ref<engine::Transform> zuriTF;
    engine::Ref<engine::Transform> toastTF;

    float boosterValue = 0;
    float fovStretchValue = 0;

    // The immunity time: the blink's whole duration, 0 without a blink.
    float ImmuteDuration() const;
    // Posts the named sound of `sfx` on this object; nothing for an empty name or without `sfx`.
    void PlaySound(std::string RollerSFX::*name);
    void PlaySpeedLines(bool on);

    void PlaySurfPose() {}
    void PlayFloat() {}
    void JumpTween() {}
    void FloatTween() {}
    void AntiGravitySpin() {}
    void DisassembleOnSurfing() {}
    void DisassembleOnFloating() {}
    void TweenToAnchor(engine::Vector3) {}
    void FallVoid() {}
    void BounceTween(float, float) {}
    void BounceTravelTween(engine::Transform*, float) {}
    void TravelLand() {}
    void ResetZuri();
    void BoosterAdd() {}
    void BoosterReset() { boosterValue = 0; }
    void PlayEnding() {}
    void StretchFOV() {}
    void PlayIntro() {}
};
