/*
 * Runs a timed on state with a spin tween as its clock and a ring tween as its display. Trigger
 * and SlowTrigger pass the same cooldown and either start a run or extend the current one through
 * AddTriggerTime. Both ways lead to TriggerByTime, which restarts the spin, and the spin's
 * completion turns the targets off and starts a short wobble. The field slowTrigger holds the
 * mode, which sets the speed and the cap of an extension.
 */
#include "game/gadgets/ToastSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Disc.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/services/VeskSFXUtil.h"
#include "tween/TweenExt.h"

#include <algorithm>

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
} // namespace

void ToastSensor::Awake() {
    // Read before Start, whose ResetState writes this angle back to the visual.
    if (engine::Transform* shown = visual.Get())
        startEuler = shown->localEulerAngles();
}

void ToastSensor::Start() {
    ResetState();
}

void ToastSensor::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed() || !other.gameObject()->GetComponent<PlayerToast>())
        return;
    SlowTrigger();
}

bool ToastSensor::InCooldown() const {
    // The stamp begins at -1, so the first trigger is not held back.
    return engine::Time::time() < triggerCDTimeStamp;
}

void ToastSensor::Trigger() {
    if (InCooldown())
        return;
    // Set before the state check, so a launch hit during a slow run turns it into a fast one: with
    // the default times, 0.4 s left become min(0.4 + 5, 5) = 5 s at the fast speed.
    slowTrigger = false;
    if (state) {
        AddTriggerTime(time);
        return;
    }
    TriggerByTime(time, circlePerSec);
    DiscCountDown(time);
}

void ToastSensor::SlowTrigger() {
    if (InCooldown())
        return;
    if (state) {
        AddTriggerTime(timeSlow);
        return;
    }
    // Set for a new run only, so a touch during a fast run adds timeSlow yet keeps the fast speed
    // and cap: 2 s left become 3 s.
    slowTrigger = true;
    TriggerByTime(timeSlow, circlePerSecSlow);
    DiscCountDown(timeSlow);
}

void ToastSensor::AddTriggerTime(float add) {
    float remaining = 0;
    // While the state is on, rotTween stands for the spin; the wobble takes over the id only after
    // the state has gone off.
    if (const engine::Tween* spin = rotTween.tween())
        remaining = std::max(spin->time() - spin->passed(), 0.0f);
    remaining = std::min(remaining + add, slowTrigger ? timeSlow : time);
    TriggerByTime(remaining, slowTrigger ? circlePerSecSlow : circlePerSec);
    UpdateDiscCountDown(remaining);
}

void ToastSensor::TriggerByTime(float t, float turnsPerSecond) {
    triggerCDTimeStamp = engine::Time::time() + triggerCD;
    // Were the old spin left running, its completion would switch the targets off in the middle of
    // the new run. The angle is then put back because the new spin turns on from wherever the
    // visual stands.
    rotTween.Cancel();
    engine::Transform* shown = visual.Get();
    if (shown)
        shown->SetLocalEulerAngles(startEuler);
    SetState(true);
    if (!sensorSFX.empty())
        VeskSFXUtil::PlaySFX(this, sensorSFX);
    // The sensor may be gone when the spin ends, so the callback holds a reference and checks it.
    engine::Ref<ToastSensor> self(this);
    auto ended = [self] {
        if (ToastSensor* sensor = self.Get()) {
            sensor->SetState(false);
            sensor->OnSpinEnd();
        }
    };
    // The angle is time multiplied by speed: 5 s at 4 turns a second make -7200 degrees. Without a
    // visual a plain delayed call takes the spin's place, so the state still ends after t.
    engine::Tween& spin = shown
                              ? engine::TweenEngine::Get().RotateAround(shown, engine::Vector3::forward(),
                                                                        -360.0f * t * turnsPerSecond, t, true)
                              : engine::TweenEngine::Get().DelayedCall(gameObject(), t, [] {});
    if (curve.keys().empty())
        spin.SetEase(engine::Easing::OutCubic);
    else
        spin.SetEase(curve);
    spin.SetOnComplete(std::move(ended));
    TweenExt::setTweenId(spin, rotTween);
}

void ToastSensor::OnSpinEnd() {
    engine::Transform* shown = visual.Get();
    if (!shown)
        return;
    // Starting 10 degrees off the rest angle gives the elastic ease a distance to swing through on
    // its way back.
    shown->SetLocalEulerAngles({startEuler.x, startEuler.y, startEuler.z + 10});
    engine::Tween& wobble = engine::TweenEngine::Get().Rotate(shown, startEuler, 0.6f, true);
    wobble.SetEase(engine::Easing::OutElastic).SetOvershoot(4);
    TweenExt::setTweenId(wobble, rotTween);
}

float ToastSensor::DiscEndDegrees() const {
    const engine::Disc* ring = disc.Get();
    return ring ? ring->angRadiansEnd / kDegToRad : 0.0f;
}

void ToastSensor::SetDiscEndDegrees(float degrees) {
    if (engine::Disc* ring = disc.Get())
        ring->angRadiansEnd = degrees * kDegToRad;
}

void ToastSensor::TweenDisc(float fromDegrees, float seconds) {
    engine::Ref<ToastSensor> self(this);
    engine::Tween& countdown = engine::TweenEngine::Get().Value(gameObject(), fromDegrees, 0.0f, seconds);
    // The delay shows the ring unchanged for a moment; callers have already taken the same pause
    // off the duration, so a 5 s run counts 0.14 s of pause and 4.86 s of movement and ends with
    // the spin.
    countdown.SetDelay(discFramePause).SetEase(engine::Easing::Linear).SetOnUpdate([self](float degrees) {
        if (ToastSensor* sensor = self.Get())
            sensor->SetDiscEndDegrees(degrees);
    });
    TweenExt::setTweenId(countdown, discTween);
}

void ToastSensor::DiscCountDown(float t) {
    SetDiscEndDegrees(-360);
    // A time within the start pause leaves nothing to count: the ring empties right after it.
    TweenDisc(-360, std::max(t - discFramePause, 0.0f));
}

// Continues the ring from the share of the running countdown that the new time stands for. With a
// duration of 4.86 s and t = 3, 2.86 s are left to count and the ring restarts at about -212
// degrees. A time longer than that duration cannot be shown as a share and refills the ring.
void ToastSensor::UpdateDiscCountDown(float t) {
    const engine::Tween* running = discTween.tween();
    const float duration = running ? running->time() : 0.0f;
    // Over a zero duration there is no share of the ring to keep: a fresh countdown starts.
    if (!running || t > duration || duration <= 0) {
        DiscCountDown(t);
        return;
    }
    discTween.Cancel();
    const float left = std::max(t - discFramePause, 0.0f);
    const float from = -360.0f * left / duration;
    SetDiscEndDegrees(from);
    TweenDisc(from, left);
}

void ToastSensor::SetState(bool value) {
    state = value;
    SetTargetsState(value);
}

void ToastSensor::ResetState() {
    // Both tweens go first, since a running one would write over the angles set below and the spin
    // would still report its end.
    rotTween.Cancel();
    discTween.Cancel();
    SetDiscEndDegrees(0);
    // Cleared directly, not through SetState, so the reset does not switch the targets here.
    state = false;
    if (engine::Transform* shown = visual.Get())
        shown->SetLocalEulerAngles(startEuler);
}
