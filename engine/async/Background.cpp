/*
 * Runs jobs on two worker threads and brings their completion back to coroutines on the main loop.
 * SubmitBackground queues a job and a worker takes it out and runs it. On the other side
 * BackgroundWait enqueues a node that the scheduler's Update pass polls through Check; once the
 * wait ends, Rethrow turns a cancel, a time-out or the job's failure into an exception. The two
 * sides meet under the mutex of the shared state.
 */
#include "engine/async/Background.h"

#include "engine/core/Engine.h"

#include <deque>
#include <openssl/crypto.h>
#include <thread>
#include <vector>

namespace engine {

namespace detail {

namespace {

constexpr int kWorkers = 2;

class Pool {
public:
    Pool() {
        for (int i = 0; i < kWorkers; ++i)
            threads_.emplace_back([this] { Work(); });
    }
    // Queued jobs still run: a job's handle may be gone, but what it does (a child to reap, a file to
    // remove) must not be left half done.
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Both workers may be asleep. stopping_ was set under the mutex, so a worker between its
        // test and its sleep cannot miss it.
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    void Submit(std::function<void()> work) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(work));
        }
        wake_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                // An empty queue after the wait means stopping_ is set, so a worker leaves only
                // when no job is left to take.
                if (jobs_.empty())
                    break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs without the lock, so the other worker can take a job meanwhile and this job may
            // submit more. An exception escaping here would end the program, so a job has to catch
            // its own.
            job();
        }
        // A job may have used OpenSSL; its thread state goes before the thread counts as done.
        OPENSSL_thread_stop();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace

void SubmitBackground(std::function<void()> work) {
    static Pool pool;
    pool.Submit(std::move(work));
}

BackgroundWait::BackgroundWait(std::shared_ptr<BackgroundStateBase> state, CancellationToken token)
    : WaitNode(&BackgroundWait::Check, std::move(token)), state_(std::move(state)) {}

// Looks at the token only: a job that has already finished still goes through a suspension.
bool BackgroundWait::Ready() noexcept {
    cancelled_ = token_.IsCancellationRequested();
    return cancelled_;
}

void BackgroundWait::Suspend(std::coroutine_handle<> handle) {
    registrationFrame_ = Engine::Current().time().frameCount;
    Enqueue(handle, Timing::Update);
}

void BackgroundWait::Rethrow() const {
    if (cancelled_)
        throw OperationCanceled();
    // Tested before the state, since after a time-out the job may still be running, with no value
    // to hand out.
    if (timedOut_)
        throw LockstepTimeout();
    std::lock_guard lock(state_->mutex);
    if (state_->failure)
        std::rethrow_exception(state_->failure);
}

WaitNode::Poll BackgroundWait::Check(WaitNode& node, const Tick& tick) {
    auto& self = static_cast<BackgroundWait&>(node);
    if (self.token_.IsCancellationRequested())
        return Poll::Cancel;
    // A wait begun in frame 10 is kept there and first looks at the job in frame 11; a cancel,
    // tested above, is not held back.
    if (tick.frame == self.registrationFrame_)
        return Poll::Keep;
    BackgroundStateBase& state = *self.state_;
    std::unique_lock lock(state.mutex);
    return LockstepCheck(
               lock, state.finished, [&] { return state.done; }, self.timedOut_)
               ? Poll::Resume
               : Poll::Keep;
}

} // namespace detail

} // namespace engine
