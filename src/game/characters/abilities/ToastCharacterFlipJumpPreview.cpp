/*
 * Decides each frame whether the arc of the next flip jump shows, and keeps its segments fresh
 * while it does. ProcessAbility reads the state record's flags and calls SetLineVisible, which
 * fades the line in or hides it and sets the sampling interval. One background loop then calls
 * SampleWhenDue, and CollectCastPoint turns the jump's current charging force into points for the
 * drawer. Initialization must have run first, since it finds the drawer and sizes the sample
 * buffer.
 */
#include "game/characters/abilities/ToastCharacterFlipJumpPreview.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/tween/TweenEngine.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerToastState.h"
#include "game/characters/ToastController.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/FlipJumpPreviewLineDrawer.h"
#include "game/characters/abilities/ToastCharacterFlipJump.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

// One loop for the ability's life, at each frame's update point: showing the arc again only moves the
// next sample, so that a landing or a wall makes no task, no token and no cancelled wait.
engine::Task<void> SampleLoop(engine::Ref<ToastCharacterFlipJumpPreview> preview) {
    for (;;) {
        co_await engine::NextFrame();
        // The ref is read again after each wait because the ability may be destroyed in between.
        ToastCharacterFlipJumpPreview* live = preview.Get();
        if (!live)
            co_return;
        live->SampleWhenDue();
    }
}

} // namespace

void ToastCharacterFlipJumpPreview::Initialization() {
    CharacterAbility::Initialization();
    _playerToast = dynamic_cast<PlayerToast*>(character());
    _toastState = _playerToast ? _playerToast->ToastState() : nullptr;
    _flipJump = character() ? character()->FindAbility<ToastCharacterFlipJump>() : nullptr;
    _toastController = dynamic_cast<ToastController*>(controller());
    _lineDrawer = GetComponent<FlipJumpPreviewLineDrawer>();
    // At the default resolution of 20 this gives 60 points: the rise keeps up to 20 and the fall
    // may use the rest. Both loops in CollectCastPoint stop at this size, so a _resolution changed
    // later cannot write past the end.
    trajectorySamples.assign(static_cast<size_t>(std::max(_resolution, 1)) * 3, Vector2());
}

void ToastCharacterFlipJumpPreview::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    _zuriInputManager = dynamic_cast<ZuriInputManager*>(manager);
}

void ToastCharacterFlipJumpPreview::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("_sampleTimePeriod", _sampleTimePeriod);
    settings.Read("_resolution", _resolution);
    settings.Read("_staticUpdateFrame", _staticUpdateFrame);
    settings.Read("_activeUpdateFrame", _activeUpdateFrame);
    settings.Read("_lineChargeCurve", _lineChargeCurve);
    settings.Read("_lineThickCurve", _lineThickCurve);
    settings.Require("_sampleTimePeriod", _sampleTimePeriod > 0, "must be positive");
    settings.Require("_resolution", _resolution >= 1, "must be at least 1");
    settings.Require("_staticUpdateFrame", _staticUpdateFrame >= 1, "must be at least 1");
    settings.Require("_activeUpdateFrame", _activeUpdateFrame >= 1, "must be at least 1");
}

FlipJumpPreviewLineDrawer* ToastCharacterFlipJumpPreview::lineDrawer() const {
    return _lineDrawer.Get();
}

// Only the sampling stops here: the drawer keeps its counts, and the loop idles until the arc is
// shown again.
void ToastCharacterFlipJumpPreview::OnDisable() {
    CancelUpdatePreview();
}

void ToastCharacterFlipJumpPreview::OnDestroy() {
    // The thickness tween's callback holds this ability by a plain pointer.
    thickTween.Cancel();
}

void ToastCharacterFlipJumpPreview::ProcessAbility() {
    if (!AbilityPermitted)
        return;
    CharacterAbility::ProcessAbility();
    ToastCharacterFlipJump* jump = _flipJump.Get();
    if (!jump || !_toastState || !controller())
        return;
    const PlayerToastState& record = *_toastState;
    const auto& state = controller()->State;
    // If several flags are set in one frame, the first match wins: a jump hides the arc whatever
    // else happened, and a landing is looked at only after the charge, cancel-end, wall and
    // ceiling flags.
    if (record.JumpHappenedThisFrame) {
        SetLineVisible(false, false);
        jump->StopLoop();
    } else if (record.JumpChargeBeginThisFrame) {
        SetLineVisible(true, record.InJumpingFever);
    } else if (record.JumpCancelEndThisFrame) {
        SetLineVisible(true, false);
    } else if (record.JustLeaveWall || record.JustCollideAbove) {
        SetLineVisible(false, false);
        jump->StopLoop();
    } else if (state.JustGotGrounded || record.HitObstacleThisFrame) {
        SetLineVisible(true, record.InJumpingFever);
    } else if (record.JumpCancelThisFrame) {
        SetLineVisible(false, false);
    } else if (record.HitButterThisFrame) {
        SetLineVisible(true, false);
    } else if (record.JumpCancelWarnThisFrame) {
        // Thins the line to nothing over the warning time, 0.5 s by default, instead of the usual
        // 0.2 s.
        TweenThickMuliplier(0).SetTime(jump->jumpCancelWarnTime);
    } else if (!state.IsGrounded() && _wasGrounded) {
        SetLineVisible(false, false);
        jump->StopLoop();
    }
    // Stored last, so that the check above compares with the previous processed frame; the early
    // returns leave it unchanged.
    _wasGrounded = state.IsGrounded();
}

void ToastCharacterFlipJumpPreview::SetLineVisible(bool state, bool instant) {
    _lineVisible = state;
    FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get();
    if (!state) {
        CancelUpdatePreview();
        if (drawer) {
            drawer->drawCount1 = 0;
            drawer->lineThickMultiplier0 = 0;
        }
        // Without this a running fade would raise the thickness again after the hide.
        thickTween.Cancel();
        return;
    }
    if (drawer) {
        drawer->lineThickMultiplier1 = 1;
        if (instant)
            drawer->lineThickMultiplier0 = 1;
        else
            TweenThickMuliplier(1).SetDelay(kShowDelay);
    }
    // The flag of this one frame picks the interval, which then holds until the next call: 2
    // frames for a beginning charge, 12 otherwise, by default.
    const bool charging = _toastState && _toastState->JumpChargeBeginThisFrame;
    StartUpdateLoop(charging ? _activeUpdateFrame : _staticUpdateFrame);
}

void ToastCharacterFlipJumpPreview::StartUpdateLoop(int frames) {
    // A sample now, then one every `frames` frames from the update point on.
    _sampleEvery = std::max(frames, 1);
    // Sampled at once, so the arc does not wait for the loop. With 12 frames asked for at frame
    // 100, the next sample is due at frame 112.
    CollectCastPoint();
    _nextSample = engine::Time::frameCount() + _sampleEvery;
    if (!_sampling) {
        _sampling = true;
        SampleLoop(this).Forget();
    }
}

void ToastCharacterFlipJumpPreview::SampleWhenDue() {
    // The interval is tested too, because after a cancel _nextSample soon lies in the past and
    // would pass on its own.
    if (_sampleEvery <= 0 || engine::Time::frameCount() < _nextSample)
        return;
    CollectCastPoint();
    _nextSample = engine::Time::frameCount() + _sampleEvery;
}

// Empties both segment counts but leaves the sampling on, so the next due sample can fill them
// again.
void ToastCharacterFlipJumpPreview::HidePreview() {
    if (FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get())
        drawer->drawCount1 = drawer->drawCount2 = 0;
}

void ToastCharacterFlipJumpPreview::CancelUpdatePreview() {
    _sampleEvery = 0;
}

// Returns the running tween so that the caller can add a delay or change the time. The old tween
// is cancelled first, so that two never write the same value, and the new one starts from the
// current thickness, so an interrupted fade goes on from where it was.
engine::Tween& ToastCharacterFlipJumpPreview::TweenThickMuliplier(float target) {
    thickTween.Cancel();
    FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get();
    const float from = drawer ? drawer->lineThickMultiplier0 : target;
    // Only `this`, which fits the callback's own buffer (a Ref would take a block per tween): the
    // tween goes with this ability's object, and with the ability alone (OnDestroy).
    engine::Tween& tween = engine::TweenEngine::Get()
                               .Value(gameObject(), from, target, kThickTweenTime)
                               .SetOnUpdate([this](float value) {
                                   if (FlipJumpPreviewLineDrawer* live = _lineDrawer.Get())
                                       live->lineThickMultiplier0 = value;
                               });
    thickTween = tween.id();
    return tween;
}

void ToastCharacterFlipJumpPreview::CollectCastPoint() {
    if (ToastCharacterFlipJump* jump = _flipJump.Get())
        CollectCastPoint(jump->ChargingForce());
}

// Works back from the jump height to a launch speed, then samples the rise and the fall with their
// own gravities. With jumpForce.y 4, Gravity -20, AscentMultiplier 1 and no rotation, the speed is
// sqrt(160) = 12.65, the rise takes 0.632 s and the apex lies 4 above the body's centre.
void ToastCharacterFlipJumpPreview::CollectCastPoint(Vector2 jumpForce) {
    engine::platformer::BodyController* body = controller();
    FlipJumpPreviewLineDrawer* drawer = _lineDrawer.Get();
    if (!body || !drawer || !character() || trajectorySamples.empty())
        return;
    const ZuriCharacterGravity* gravity = _playerToast ? _playerToast->characterGravity() : nullptr;
    const float theta = gravity ? gravity->GravityAngle : 0.0f;
    // Keeps the rise time positive under turned gravity: at 180 degrees v.y is negative, and with
    // a negative Gravity this sign makes g1 negative as well.
    const float s = (theta > 90 || theta < -90) ? 1.0f : -1.0f;
    const float G = body->Parameters.Gravity;
    const float A = body->Parameters.AscentMultiplier;
    const float F = body->Parameters.FallMultiplier;
    const float x = character()->IsFacingRight ? jumpForce.x : -jumpForce.x;
    // Gravity must be negative for a positive jumpForce.y; otherwise the root is NaN and the test
    // on t1 below ends the sampling.
    const Vector2 v = GameUtil::Rotate(Vector2(x, std::sqrt(jumpForce.y * G * -2)), theta);
    const float g1 = s * G / A;
    const float g2 = s * G * F;
    const float t1 = v.y / g1;
    // A jump without height (or a gravity that never brings it back) has no arc: keep the last one.
    if (!std::isfinite(t1) || !(t1 > 0))
        return;
    const Vector2 apex(v.x * t1, v.y * t1 - 0.5f * g1 * t1 * t1);
    const Vector2 c = body->BoundsCenter();
    const float dt = t1 / static_cast<float>(std::max(_resolution, 1));
    const size_t capacity = trajectorySamples.size();

    size_t index = 0;
    for (int k = 0; index < capacity; ++k) {
        const float t = static_cast<float>(k) * dt;
        if (t > t1)
            break;
        trajectorySamples[index++] = c + Vector2(v.x * t, v.y * t - 0.5f * g1 * t * t);
    }
    // The apex belongs to both halves, so the fall's first point, at t = 0, overwrites the last
    // rising one. With 21 rising points the fall starts at index 20.
    const int rising = static_cast<int>(index);
    if (index > 0)
        --index;
    // Rounding up makes the steps fill the period exactly and keeps them no longer than dt: a dt
    // of 0.0316 in a period of 0.5 gives 15.8, so 16 steps of 0.03125 s.
    const float steps = std::ceil(_sampleTimePeriod / dt);
    if (std::isfinite(steps) && steps >= 1) {
        const int m = static_cast<int>(steps);
        const float step = _sampleTimePeriod / static_cast<float>(m);
        for (int k = 0; index < capacity; ++k) {
            const float t = static_cast<float>(k) * step;
            if (t > _sampleTimePeriod)
                break;
            trajectorySamples[index++] = c + apex + Vector2(v.x * t, -0.5f * g2 * t * t);
        }
    }
    const int total = static_cast<int>(index);
    _risingCount = rising;
    _sampleCount = total;

    const float depth = body->transform()->position().z;
    Vector3 start(c.x, c.y, depth);
    const Vector3 offset(-c.x, -c.y, 0);
    bool obstacle = false;
    for (int i = 0; i < total; ++i) {
        const Vector2 sample = trajectorySamples[static_cast<size_t>(i)];
        const Vector3 end(sample.x, sample.y, 0);
        drawer->SetPoint(i, start, end, offset);
        // Segments count towards drawCount1 up to and including the one that hits, and towards
        // drawCount2 after it, with no further casts. Segments 0 and 1 are not cast; segment 0
        // starts and ends at the body's centre.
        if (!obstacle) {
            drawer->drawCount1 = i + 1;
            if (i >= 2 && _toastController) {
                if (_toastController->BoxCast(start, end, _toastController->PlatformMask))
                    obstacle = true;
            }
        } else {
            drawer->drawCount2 = i + 1;
        }
        // Ends the drawn arc short of the apex: with 21 rising points the last index is 16, so 17
        // segments are set.
        if (i >= rising - 5)
            break;
        start = end;
    }
    if (ToastCharacterFlipJump* jump = _flipJump.Get()) {
        drawer->chargeLerp = _lineChargeCurve.Evaluate(jump->ChargeLerp());
        drawer->lineThickMultiplier1 = _lineThickCurve.Evaluate(jump->ChargeLerp());
    }
}
