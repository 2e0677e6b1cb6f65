#pragma once
// The injected source of frame time: a fixed step for headless runs and tests, a steady real clock
// for windowed play. Nothing else reads the wall clock.

#include <cstdint>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Real time passed since the previous call (or since start), in nanoseconds.
    virtual int64_t Advance() = 0;
    // Real time since start, in nanoseconds.
    virtual int64_t now() const = 0;
    virtual bool isFixed() const = 0;
    // Waits, where the clock is real, so that frames follow each other at most `fps` times per second.
    virtual void Pace(int /*fps*/) {}

    static std::unique_ptr<Clock> Fixed(int64_t stepNs);
    static std::unique_ptr<Clock> Real();
};

constexpr int64_t kNanosPerSecond = 1'000'000'000;
// 1/64 s: binary-exact, so 0.5 s is exactly 32 frames.
constexpr int64_t kDefaultFixedStepNs = kNanosPerSecond / 64;

} // namespace engine
