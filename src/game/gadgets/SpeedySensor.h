#pragma once
// A sensor that a dashing character trips as it flies through: tripped, it turns its targets on and
// spins without end until reset; any other passage gives it one slow turn and changes nothing. A
// character passing from its left turns it clockwise.

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

namespace engine {
class Transform;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class SpeedySensor : public TriggerSource, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<engine::Transform> visual;
    engine::Ref<engine::phys2d::Collider2D> mainCollider;
    float spinTime = 4;
    float slowSpinTime = 1;
    bool state = false;
    TweenID rotTween;

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    // The speed launches call this directly, always clockwise.
    virtual void Trigger(bool isClockWise);
    // How often a speed launch tripped it, whether or not it was on already.
    int triggerCount() const { return triggerCount_; }
    void Spin(bool isClockWise);
    void SpinSlow(bool isClockWise);
    void SetState(bool value);
    void ResetState();

private:
    void Trip(bool isClockWise);
    int triggerCount_ = 0;
};
