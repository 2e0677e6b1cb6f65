#pragma once
// A mouth of one tube, on the tube's end: entering it starts the tube's travelling cat body at the
// mouth's fraction of the spline; it swells while the cat squeezes out of it.

#include "engine/spline/SplinePositioner.h"
#include "game/gadgets/KittyEntrance.h"
#include "tween/TweenID.h"

class TubeKitty;
namespace engine {
class Spline;
class SplinePositioner;
} // namespace engine

class TubeEntrance : public KittyEntrance {
public:
    static constexpr float kSqueezeScale = 1.7f;

    engine::Ref<TubeKitty> tubeKitty;
    TweenID scaleTween;

    engine::SplinePositioner* positioner() const;
    engine::Spline* spline() const;

    void Awake() override;
    void Enter() override;
    // Turns the mouth so that its right axis points out of the tube (the positioner turns it along
    // the path in 3D).
    void FaceOutwards();
    void ScaleUp(float time);
    void ResetScale();

private:
    mutable engine::Ref<engine::SplinePositioner> positioner_;
};
