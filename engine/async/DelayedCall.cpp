#include "engine/async/DelayedCall.h"

#include "engine/async/Task.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

template <class Awaiter>
void DelayedCall::Register(Awaiter& awaiter, Callback callback, void* context) {
    if (awaiter.await_ready()) {
        // A cancelled token: the awaitable would end at once by cancellation, so nothing is called.
        Stop();
        return;
    }
    callback_ = callback;
    context_ = context;
    WaitNode& node = awaiter;
    node.fire_ = &DelayedCall::Fire;
    node.fireContext_ = this;
    awaiter.await_suspend(std::coroutine_handle<>());
}

void DelayedCall::StartDelay(int64_t milliseconds, bool ignoreTimeScale, Timing timing,
                             CancellationToken token, Callback callback, void* context) {
    Stop();
    Register(wait_.emplace<DelayAwaiter>(milliseconds, ignoreTimeScale, timing, std::move(token)), callback,
             context);
}

void DelayedCall::StartFrames(int frames, CancellationToken token, Callback callback, void* context) {
    Stop();
    Register(wait_.emplace<DelayFrameAwaiter>(frames, std::move(token)), callback, context);
}

bool DelayedCall::pending() const {
    return std::visit(
        [](const auto& wait) {
            if constexpr (std::is_same_v<std::decay_t<decltype(wait)>, std::monostate>)
                return false;
            else
                return wait.linked();
        },
        wait_);
}

void DelayedCall::Fire(WaitNode& node) {
    auto& self = *static_cast<DelayedCall*>(node.fireContext_);
    const bool cancelled = node.cancelled_;
    const Callback callback = self.callback_;
    void* const context = self.context_;
    // The wait goes (and its token with it) before the call, which may start the next one or remove
    // the owner.
    self.Stop();
    if (cancelled || !callback)
        return;
    // As a detached task's failure: one error line, and the pass goes on.
    try {
        callback(context);
    } catch (...) {
        detail::ReportTaskFailure(std::current_exception());
    }
}

} // namespace engine
