#pragma once
// Drives the cat's procedural tail record for stiff, landing and walking motions, each for a while
// before it restores the tail's own values (saved on its first frame).

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class TailAnimator;
}

class TailAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::TailAnimator> tailRig;
    float stiffDelay = 0.2f;
    float landingDelay = 0.5f;
    engine::Vector3 landingInstantOffset{-80, 90, 0};
    float landingSpringiness = 0.5f;
    bool disableWavingOnLanding = true;
    float flipCurling = 0.2f;
    engine::Vector3 walkingWavingRangeMin{30, 90, 0};
    engine::Vector3 walkingWavingRangeMax{60, 90, 0};
    engine::Vector3 walkingCurving{-90, -90, 0};
    float walkingWavingDuration = 0.2f;
    bool diableWavingOnWalking = false;
    float orgSpringiness = 0;
    engine::Quaternion orgRotationOffset = engine::Quaternion::identity();
    engine::Quaternion orgCurving = engine::Quaternion::identity();
    float orgCurling = 0;
    TweenID stiffTween;
    TweenID landingTween;
    TweenID walkingTween;
    TweenID walkingDelayTween;

    void Start() override;
    void SetStiff(bool state);
    void SetUseWaving(bool state);
    void CancelTween();
    void RestoreParmas();
    void FlipStiffForAWhile();
    void StiffForAWhile();
    void Jump();
    void LandForAWhile();
    void SetRotationOffset(engine::Vector3 eulerDegrees);
    void PlayWalking();

private:
    // Saved once, on the first frame or at the first motion before it.
    void SaveOnce();
    bool saved_ = false;
};
