/*
 * Derives the engine's time scale from two independent pause flags. Pause and Recover drive one,
 * FramePause and its delayed end drive the other, and CalculateTime combines them after each
 * change. The Tween forms bypass the flags and write the scale directly.
 */
#include "DrumelRunTime/TimeScale.h"

#include "tween/TweenExt.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenEngine.h"

bool TimeScale::framePause = false;
bool TimeScale::mainLoopPause = false;
TweenID TimeScale::framePauseId;

namespace {
// Registers a reset of the static state, so that a pause does not carry over when the engine
// resets its statics.
const bool kReset = engine::StaticReset::Register([] {
    TimeScale::framePause = false;
    TimeScale::mainLoopPause = false;
    TimeScale::framePauseId = TweenID();
});
} // namespace

void TimeScale::Pause() {
    mainLoopPause = true;
    CalculateTime();
}

void TimeScale::Recover() {
    mainLoopPause = false;
    CalculateTime();
}

void TimeScale::FramePause(int frames) {
    framePause = true;
    CalculateTime();
    DelayRecoverFrame(frames);
}

void TimeScale::DelayRecoverFrame(int frames) {
    // The physics step as the scale leaves it alone: the scale is 0 here.
    const float delay = engine::Time::fixedDeltaTime() * float(frames);
    engine::Tween& tween =
        engine::TweenEngine::Get().DelayedCall(nullptr, delay, [] { FramePauseRecover(); });
    // The scale is 0 while this call is pending, so a scaled delay would never run out. With a
    // physics step of 0.02 s, 3 frames end after 0.06 s.
    tween.SetIgnoreTimeScale(true);
    TweenExt::setTweenId(tween, framePauseId);
}

void TimeScale::FramePauseRecover() {
    framePause = false;
    CalculateTime();
}

void TimeScale::ResetTimeScale() {
    framePause = false;
    mainLoopPause = false;
    CalculateTime();
}

// Ending one pause while the other flag is still set leaves the scale at 0. Any value written by a
// Tween is replaced by exactly 0 or 1.
void TimeScale::CalculateTime() {
    engine::Time::SetTimeScale(framePause || mainLoopPause ? 0.0f : 1.0f);
}

engine::Tween& TimeScale::Tween(float to) {
    return Tween(engine::Time::timeScale(), to);
}

engine::Tween& TimeScale::Tween(float from, float to) {
    engine::Tween& tween = engine::TweenEngine::Get().Value(nullptr, from, to, 1.0f);
    tween.SetOnUpdate([](float value) { engine::Time::SetTimeScale(value); });
    return tween;
}
