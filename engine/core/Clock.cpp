/*
 * Supplies frame time in nanoseconds from one of two clocks behind the same interface. The fixed
 * one moves only when advanced, so its time is the sum of its steps, while the real one follows
 * the steady system clock. In the real clock, Advance also marks the frame start that Pace waits
 * from.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {

class FixedClock final : public Clock {
public:
    explicit FixedClock(int64_t step) : step_(step) {}
    int64_t Advance() override {
        now_ += step_;
        return step_;
    }
    int64_t now() const override { return now_; }
    bool isFixed() const override { return true; }

private:
    int64_t step_;
    int64_t now_ = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()), last_(start_) {}
    int64_t Advance() override {
        auto current = std::chrono::steady_clock::now();
        int64_t passed = std::chrono::duration_cast<std::chrono::nanoseconds>(current - last_).count();
        last_ = current;
        return passed;
    }
    // Reads the clock afresh, so it can run ahead of the sum of the Advance results within a
    // frame.
    int64_t now() const override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start_)
            .count();
    }
    bool isFixed() const override { return false; }
    void Pace(int fps) override {
        if (fps <= 0)
            return;
        // At 60 fps a frame is 16,666,666 ns. It is counted from the last Advance, so work already
        // done shortens the wait, and a late frame does not wait.
        auto frame = std::chrono::nanoseconds(kNanosPerSecond / fps);
        auto due = last_ + frame;
        if (std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_until(due);
    }

private:
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_;
};

} // namespace

std::unique_ptr<Clock> Clock::Fixed(int64_t stepNs) {
    return std::make_unique<FixedClock>(stepNs);
}

std::unique_ptr<Clock> Clock::Real() {
    return std::make_unique<RealClock>();
}

} // namespace engine
