#pragma once
// Static pausing of the engine's time scale: a main-loop pause and a pause of a few physics steps,
// either of which holds the scale at 0.

#include "tween/TweenID.h"

namespace engine {
class Tween;
}

class TimeScale {
public:
    TimeScale() = delete;

    static bool framePause;
    static bool mainLoopPause;
    static TweenID framePauseId;

    static void Pause();
    static void Recover();
    // Holds the scale at 0 for `frames` physics steps of real time; a newer call replaces the pending end.
    static void FramePause(int frames);
    static void DelayRecoverFrame(int frames);
    static void FramePauseRecover();
    static void ResetTimeScale();
    static void CalculateTime();
    // Value tweens written into the engine's time scale (1 s unless the caller sets another time).
    static engine::Tween& Tween(float to);
    static engine::Tween& Tween(float from, float to);
};
