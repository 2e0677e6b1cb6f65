#pragma once
// A wait that calls a function when it ends instead of resuming a coroutine, kept in its owner: an
// owner that starts the same short wait again and again (a tag held for a moment, a pulse a few
// frames on) then makes no coroutine frame each time. It ends exactly as the awaitable of the same
// wait would (Waits.h): checked at the same pass, in registration order among the other waits, and a
// cancelled token ends it without the call; a call that throws is one error line, as a detached
// task's failure is. Starting it again drops the pending wait first, as
// cancelling a task that waits would; destroying it drops it too. Main loop only.

#include "engine/async/Waits.h"

#include <cstdint>
#include <variant>

namespace engine {

class DelayedCall {
public:
    using Callback = void (*)(void* context);

    DelayedCall() = default;
    DelayedCall(const DelayedCall&) = delete;
    DelayedCall& operator=(const DelayedCall&) = delete;

    // As `co_await Delay(milliseconds, ignoreTimeScale, timing, token)` followed by the call.
    void StartDelay(int64_t milliseconds, bool ignoreTimeScale, Timing timing, CancellationToken token,
                    Callback callback, void* context);
    // As `co_await DelayFrame(frames, token)` followed by the call.
    void StartFrames(int frames, CancellationToken token, Callback callback, void* context);
    void Stop() { wait_.emplace<std::monostate>(); }
    bool pending() const;

private:
    template <class Awaiter>
    void Register(Awaiter& awaiter, Callback callback, void* context);
    static void Fire(WaitNode& node);

    std::variant<std::monostate, DelayAwaiter, DelayFrameAwaiter> wait_;
    Callback callback_ = nullptr;
    void* context_ = nullptr;
};

} // namespace engine
