/*
 * Implements the three main-loop waits as nodes that poll themselves. `await_ready` suspends
 * unless the token is already cancelled, `await_suspend` notes the frame where needed and enqueues
 * the node, and from then on `Check` answers each tick with keep, resume or cancel. `await_resume`
 * turns a set `cancelled_` into an exception in the waiting coroutine.
 */
#include "engine/async/Waits.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
constexpr int64_t kNanosPerMilli = 1'000'000;

int64_t CurrentFrame() {
    return Engine::Current().time().frameCount;
}
} // namespace

DelayAwaiter::DelayAwaiter(int64_t milliseconds, bool ignoreTimeScale, Timing timing, CancellationToken token)
    : WaitNode(&DelayAwaiter::Check, std::move(token)), timing_(timing), ignoreTimeScale_(ignoreTimeScale) {
    // The largest millisecond count whose nanoseconds still fit in 64 bits; longer delays are cut
    // to it, and negative ones become 0.
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / kNanosPerMilli;
    remainingNs_ = std::clamp<int64_t>(milliseconds, 0, limit) * kNanosPerMilli;
}

bool DelayAwaiter::await_ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_;
}

void DelayAwaiter::await_suspend(std::coroutine_handle<> handle) {
    registrationFrame_ = CurrentFrame();
    Enqueue(handle, timing_);
}

void DelayAwaiter::await_resume() const {
    if (cancelled_)
        throw OperationCanceled();
}

WaitNode::Poll DelayAwaiter::Check(WaitNode& node, const Tick& tick) {
    auto& self = static_cast<DelayAwaiter&>(node);
    // Tested before the time, so a cancel wins even on the tick where the delay would have run
    // out.
    if (self.token_.IsCancellationRequested())
        return Poll::Cancel;
    // Ticks of the registering frame take nothing off. A 20 ms delay begun in frame 10 with 16 ms
    // ticks has 4 ms left after frame 11 and resumes in frame 12.
    if (tick.frame == self.registrationFrame_)
        return Poll::Keep;
    self.remainingNs_ -= self.ignoreTimeScale_ ? tick.unscaledDeltaNs : tick.deltaNs;
    return self.remainingNs_ <= 0 ? Poll::Resume : Poll::Keep;
}

DelayFrameAwaiter::DelayFrameAwaiter(int frames, CancellationToken token)
    : WaitNode(&DelayFrameAwaiter::Check, std::move(token)), frames_(std::max(frames, 1)) {}

bool DelayFrameAwaiter::await_ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_;
}

void DelayFrameAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // Waiting 3 frames from frame 10 gives target 13; a count of 0 or less was raised to 1, so the
    // target is always a later frame.
    targetFrame_ = CurrentFrame() + frames_;
    Enqueue(handle, Timing::Update);
}

void DelayFrameAwaiter::await_resume() const {
    if (cancelled_)
        throw OperationCanceled();
}

WaitNode::Poll DelayFrameAwaiter::Check(WaitNode& node, const Tick& tick) {
    auto& self = static_cast<DelayFrameAwaiter&>(node);
    if (self.token_.IsCancellationRequested())
        return Poll::Cancel;
    // Compares with `>=`, so a tick past the target still resumes the wait.
    return tick.frame >= self.targetFrame_ ? Poll::Resume : Poll::Keep;
}

EndOfFrameAwaiter::EndOfFrameAwaiter(CancellationToken token)
    : WaitNode(&EndOfFrameAwaiter::Check, std::move(token)) {}

bool EndOfFrameAwaiter::await_ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_;
}

void EndOfFrameAwaiter::await_suspend(std::coroutine_handle<> handle) {
    Enqueue(handle, Timing::EndOfFrame);
}

void EndOfFrameAwaiter::await_resume() const {
    if (cancelled_)
        throw OperationCanceled();
}

WaitNode::Poll EndOfFrameAwaiter::Check(WaitNode& node, const Tick&) {
    auto& self = static_cast<EndOfFrameAwaiter&>(node);
    return self.token_.IsCancellationRequested() ? Poll::Cancel : Poll::Resume;
}

} // namespace engine
