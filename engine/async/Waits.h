#pragma once
// The waits of the main loop. Every wait is an awaitable node (no allocation); the frame in which a
// wait was registered never counts, and a wait given a cancelled token ends at once by throwing
// `OperationCanceled` without suspending. A cancel is seen at the first tick of the wait's timing
// after `Cancel()`, never inside it.

#include "engine/async/Scheduler.h"

#include <cstdint>

namespace engine {

// Waits whole milliseconds of scaled (or unscaled) time, checked at `timing`: each later tick's
// delta (the fixed step at `FixedUpdate`) is subtracted in whole nanoseconds and the wait resumes at
// the first tick where nothing remains. 0 ms resumes at the next tick, never inline. At time scale 0
// a scaled delay holds.
class DelayAwaiter : public WaitNode {
public:
    DelayAwaiter(int64_t milliseconds, bool ignoreTimeScale, Timing timing, CancellationToken token);
    DelayAwaiter(DelayAwaiter&&) noexcept = default;

    bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    static Poll Check(WaitNode& node, const Tick& tick);
    int64_t remainingNs_;
    int64_t registrationFrame_ = 0;
    Timing timing_;
    bool ignoreTimeScale_;
};

// Resumes in the Update pass of frame (registration frame + max(frames, 1)).
class DelayFrameAwaiter : public WaitNode {
public:
    DelayFrameAwaiter(int frames, CancellationToken token);
    DelayFrameAwaiter(DelayFrameAwaiter&&) noexcept = default;

    bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    static Poll Check(WaitNode& node, const Tick& tick);
    int64_t frames_;
    int64_t targetFrame_ = 0;
};

// Resumes at step 9 of the current frame, or of the next frame when awaited during step 9.
class EndOfFrameAwaiter : public WaitNode {
public:
    explicit EndOfFrameAwaiter(CancellationToken token);
    EndOfFrameAwaiter(EndOfFrameAwaiter&&) noexcept = default;

    bool await_ready() noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const;

private:
    static Poll Check(WaitNode& node, const Tick& tick);
};

inline DelayAwaiter Delay(int64_t milliseconds, bool ignoreTimeScale = false, Timing timing = Timing::Update,
                          CancellationToken token = {}) {
    return DelayAwaiter(milliseconds, ignoreTimeScale, timing, std::move(token));
}
inline DelayAwaiter Delay(int64_t milliseconds, CancellationToken token) {
    return DelayAwaiter(milliseconds, false, Timing::Update, std::move(token));
}
inline DelayFrameAwaiter DelayFrame(int frames, CancellationToken token = {}) {
    return DelayFrameAwaiter(frames, std::move(token));
}
// The next frame's Update pass.
inline DelayFrameAwaiter NextFrame(CancellationToken token = {}) {
    return DelayFrameAwaiter(1, std::move(token));
}
inline EndOfFrameAwaiter EndOfFrame(CancellationToken token = {}) {
    return EndOfFrameAwaiter(std::move(token));
}

} // namespace engine
