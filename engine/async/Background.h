#pragma once
// Work off the main thread: a small pool of worker threads runs jobs, and a job's result resumes the
// task awaiting it at the update point of a later frame (never inline, never on the worker). On a
// fixed clock this runs in lockstep (Lockstep.h): the result is delivered in the frame after the wait
// began, the main loop waiting there for it, bounded.

#include "engine/async/Lockstep.h"
#include "engine/async/Scheduler.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {

namespace detail {

struct BackgroundStateBase {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;
};

template <class T>
struct BackgroundState : BackgroundStateBase {
    std::optional<T> value;
};

// Queues the work on the pool (started on first use; its threads end with the program).
void SubmitBackground(std::function<void()> work);

// The wait shared by every result type.
class BackgroundWait : public WaitNode {
protected:
    BackgroundWait(std::shared_ptr<BackgroundStateBase> state, CancellationToken token);
    BackgroundWait(BackgroundWait&&) noexcept = default;
    bool Ready() noexcept;
    void Suspend(std::coroutine_handle<> handle);
    // Rethrows a cancellation, a lockstep time-out or the job's own failure.
    void Rethrow() const;

private:
    static Poll Check(WaitNode& node, const Tick& tick);
    std::shared_ptr<BackgroundStateBase> state_;
    int64_t registrationFrame_ = 0;
    bool timedOut_ = false;
};

} // namespace detail

template <class T>
class Background;

template <class T>
class BackgroundAwaiter : public detail::BackgroundWait {
public:
    BackgroundAwaiter(std::shared_ptr<detail::BackgroundState<T>> state, CancellationToken token)
        : BackgroundWait(state, std::move(token)), state_(std::move(state)) {}
    BackgroundAwaiter(BackgroundAwaiter&&) noexcept = default;
    bool await_ready() noexcept { return Ready(); }
    void await_suspend(std::coroutine_handle<> handle) { Suspend(handle); }
    T await_resume() {
        Rethrow();
        std::lock_guard lock(state_->mutex);
        return std::move(*state_->value);
    }

private:
    std::shared_ptr<detail::BackgroundState<T>> state_;
};

// A job's handle. Dropping it leaves the job to finish on its own; nothing of it waits then.
template <class T>
class Background {
public:
    explicit Background(std::shared_ptr<detail::BackgroundState<T>> state) : state_(std::move(state)) {}
    bool done() const {
        std::lock_guard lock(state_->mutex);
        return state_->done;
    }
    // The result once done; a job's failure is rethrown by the wait, or here.
    BackgroundAwaiter<T> Result(CancellationToken token = {}) const { return {state_, std::move(token)}; }
    BackgroundAwaiter<T> operator co_await() const { return Result(); }

private:
    std::shared_ptr<detail::BackgroundState<T>> state_;
};

template <class T>
Background<T> RunInBackground(std::function<T()> work) {
    auto state = std::make_shared<detail::BackgroundState<T>>();
    detail::SubmitBackground([state, work = std::move(work)] {
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            value.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(state->mutex);
        state->value = std::move(value);
        state->failure = failure;
        state->done = true;
        state->finished.notify_all();
    });
    return Background<T>(std::move(state));
}

} // namespace engine
