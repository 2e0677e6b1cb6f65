#pragma once
// The frame's time values. Time is counted in whole nanoseconds; the float readers are views of it.

#include <cstdint>

namespace engine {

struct TimeState {
    int64_t frameCount = 0;
    int64_t deltaNs = 0;
    int64_t unscaledDeltaNs = 0;
    int64_t timeNs = 0;
    int64_t unscaledTimeNs = 0;
    int64_t fixedDeltaNs = 20'000'000;
    int64_t fixedTimeNs = 0;
    int64_t fixedAccumulatorNs = 0;
    int64_t maximumDeltaNs = 1'000'000'000 / 3;
    float timeScale = 1.0f;
    int targetFrameRate = -1;
    // Windows open with vsync on; headless runs only record it and keep their fixed step.
    bool vSync = true;
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static float fixedUnscaledDeltaTime();
    static float fixedTime();
    static float maximumDeltaTime();
    static int64_t frameCount();
    static float timeScale();
    static int targetFrameRate();
    static bool vSync();
    static bool inFixedTimeStep();

    // 0..100; anything else (or not finite) is refused with one error.
    static void SetTimeScale(float value);
    // Raised to 0.0001 s with a warning when below it.
    static void SetFixedDeltaTime(float seconds);
    static void SetMaximumDeltaTime(float seconds);
    static void SetTargetFrameRate(int fps);
    // With a window, the renderer's vsync follows (SDL_RenderSetVSync).
    static void SetVSync(bool on);

    static TimeState& state();
};

} // namespace engine
