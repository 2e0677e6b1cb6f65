/*
 * Reads and changes the time values of the current engine. The readers turn the stored nanosecond
 * counts into seconds, and the setters check a value before writing it to the same TimeState. The
 * realtime readers ask the engine's clock on each call instead.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

#include <SDL.h>

#include <cmath>

namespace engine {

namespace {
constexpr double kSeconds = 1e-9;
constexpr int64_t kMinimumFixedStepNs = 100'000;
} // namespace

TimeState& Time::state() {
    return Engine::Current().time_;
}

float Time::deltaTime() {
    // Multiplied in double and narrowed last, since a float holds only about seven digits.
    return float(double(state().deltaNs) * kSeconds);
}
float Time::unscaledDeltaTime() {
    return float(double(state().unscaledDeltaNs) * kSeconds);
}
float Time::time() {
    return float(double(state().timeNs) * kSeconds);
}
float Time::unscaledTime() {
    return float(double(state().unscaledTimeNs) * kSeconds);
}
float Time::realtimeSinceStartup() {
    return float(realtimeSinceStartupAsDouble());
}
double Time::realtimeSinceStartupAsDouble() {
    return double(Engine::Current().clock().now()) * kSeconds;
}
float Time::fixedDeltaTime() {
    return float(double(state().fixedDeltaNs) * kSeconds);
}
float Time::fixedUnscaledDeltaTime() {
    float scale = state().timeScale;
    // A 0.02 s step at scale 0.5 lasts 0.04 s unscaled. At scale 0 the plain step is returned,
    // which avoids a division by zero.
    return scale > 0.0f ? fixedDeltaTime() / scale : fixedDeltaTime();
}
float Time::fixedTime() {
    return float(double(state().fixedTimeNs) * kSeconds);
}
float Time::maximumDeltaTime() {
    return float(double(state().maximumDeltaNs) * kSeconds);
}
int64_t Time::frameCount() {
    return state().frameCount;
}
float Time::timeScale() {
    return state().timeScale;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}

bool Time::vSync() {
    return state().vSync;
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}

void Time::SetTimeScale(float value) {
    // The finite test is needed for NaN, which makes both range comparisons false.
    if (!std::isfinite(value) || value < 0.0f || value > 100.0f) {
        Log::Error("Time scale {} refused: it must be between 0 and 100", value);
        return;
    }
    state().timeScale = value;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("Fixed delta time {} refused", seconds);
        return;
    }
    // Rounded because 0.02f is slightly below 0.02: truncation would give 19,999,999 ns, not
    // 20,000,000.
    auto ns = static_cast<int64_t>(std::nearbyint(double(seconds) * 1e9));
    // Zero and negative steps are raised here too.
    if (ns < kMinimumFixedStepNs) {
        Log::Warning("Fixed delta time {} raised to 0.0001 s", seconds);
        ns = kMinimumFixedStepNs;
    }
    state().fixedDeltaNs = ns;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Error("Maximum delta time {} refused", seconds);
        return;
    }
    state().maximumDeltaNs = static_cast<int64_t>(std::nearbyint(double(seconds) * 1e9));
}

void Time::SetTargetFrameRate(int fps) {
    if (state().targetFrameRate == fps)
        return;
    state().targetFrameRate = fps;
    Log::Debug("Target frame rate {}", fps);
}

void Time::SetVSync(bool on) {
    // Stored first, so vSync() reports the request even without a window or when the renderer
    // refuses it.
    state().vSync = on;
    Window* window = Engine::Current().window();
    if (window && window->sdlRenderer() && SDL_RenderSetVSync(window->sdlRenderer(), on ? 1 : 0) != 0)
        Log::Warning("Vsync could not be switched {}: {}", on ? "on" : "off", SDL_GetError());
}

} // namespace engine
