#pragma once
// The arcs a rotation gate can draw along its sweep, and the editor's picture of the sweep
// (`RotationGateTrailPreview`): discs of the bar's reach, turned for the gate's direction.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tween/TweenID.h"

namespace engine {
class Disc;
}

class RotationGateTrail : public engine::Behaviour {
public:
    engine::Ref<engine::Disc> disc1, disc2;
    float rotateTime = 0.5f;
    float longDelayTime = 0.3f;
    float disc1Lerp = 0.5f;
    TweenID rotateTween1, rotateTween2;

    void SetRadius(float r);
    // Both arcs start at `start` (degrees); the short one reaches part of the way, and both close back.
    void Rotate(float start, float end);
    void Disable();
};

class RotationGateTrailPreview : public engine::Behaviour {
public:
    engine::Ref<engine::Disc> disc1, disc2;

    void SetRadius(float r);
    void SetClockWise(bool clockwise);
    void SetTwoSide(bool state);

    static RotationGateTrailPreview* Build(engine::Transform& parent);
};
