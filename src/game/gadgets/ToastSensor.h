#pragma once
// A sensor the toast turns on: a touch for a short slow spin, a speed-launch hit for a long fast one.
// While on, its targets are on and a ring counts the time left; a further trigger after the cooldown
// adds its time to what is left, capped at the current mode's time. The targets go off when the spin
// ends.

#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/tween/AnimationCurve.h"
#include "tween/TweenID.h"

#include <string>

namespace engine {
class Disc;
class Transform;
namespace phys2d {
class Collider2D;
}
} // namespace engine

class ToastSensor : public TriggerSource, public engine::phys2d::ContactListener2D {
public:
    static constexpr float discFramePause = 0.14f;

    engine::Ref<engine::Transform> visual;
    std::string sensorSFX;
    engine::Ref<engine::Disc> disc;
    float circlePerSec = 4;
    float time = 5;
    float circlePerSecSlow = 1;
    float timeSlow = 1;
    float triggerCD = 0.3f;
    // The spin's ease; an ease out cubic while it has no keys.
    engine::AnimationCurve curve;
    bool state = false;
    bool slowTrigger = false;
    engine::Vector3 startEuler;
    float triggerCDTimeStamp = -1;
    TweenID rotTween;
    TweenID discTween;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;

    // The speed launch's hit.
    virtual void Trigger();
    void SlowTrigger();
    void AddTriggerTime(float add);
    void TriggerByTime(float t, float turnsPerSecond);
    void OnSpinEnd();
    void DiscCountDown(float t);
    void UpdateDiscCountDown(float t);
    void SetState(bool value);
    void ResetState();

    // The disc's end angle in degrees (-360 is a full ring, 0 an empty one).
    float DiscEndDegrees() const;

private:
    bool InCooldown() const;
    void SetDiscEndDegrees(float degrees);
    void TweenDisc(float fromDegrees, float seconds);
};
