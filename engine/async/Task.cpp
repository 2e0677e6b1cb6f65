/*
 * Settles what becomes of a coroutine frame when its body ends or its owner lets go. OnFinished
 * passes control to the awaiting coroutine, else to a listener; with neither, a detached frame
 * reports its failure and destroys itself. ReleaseFrame destroys a finished frame, and puts an
 * unfinished one on the scheduler's detached list while the loop still runs.
 */
#include "engine/async/Task.h"

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"

namespace engine::detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return true;
    } catch (...) {
        return false;
    }
}

// A cancellation is swallowed without a log line. Its handler must come first, since
// OperationCanceled is also a std::exception.
void ReportTaskFailure(const std::exception_ptr& error) noexcept {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& failure) {
        Log::Error("A task failed: {}", failure.what());
    } catch (...) {
        Log::Error("A task failed with an exception of unknown type");
    }
}

std::coroutine_handle<> PromiseBase::OnFinished() noexcept {
    // The frame no longer needs its owner once the body has ended.
    keepAlive.reset();
    if (continuation)
        return std::exchange(continuation, {});
    if (listener)
        return std::exchange(listener, nullptr)->OnTaskDone();
    if (detached) {
        if (Scheduler* scheduler = Scheduler::Find())
            scheduler->UnlistDetached(*this);
        if (error && !observed)
            ReportTaskFailure(error);
        // The promise is part of the frame, so no member may be read after this.
        self.destroy();
    }
    return std::noop_coroutine();
}

void ReleaseFrame(PromiseBase& promise) noexcept {
    if (promise.self.done()) {
        if (promise.error && !promise.observed) {
            promise.observed = true;
            ReportTaskFailure(promise.error);
        }
        promise.self.destroy();
        return;
    }
    // The frame may outlive whoever waited for it, so neither pointer may be followed when it
    // finishes.
    promise.continuation = {};
    promise.listener = nullptr;
    Scheduler* scheduler = Scheduler::Find();
    if (!scheduler || scheduler->shutDown()) {
        // No loop will ever resume it: destroy it now, unresumed.
        promise.self.destroy();
        return;
    }
    // From here the frame has no owner: OnFinished sees the flag and destroys it, or Shutdown
    // does.
    promise.detached = true;
    scheduler->ListDetached(promise);
}

} // namespace engine::detail

namespace engine {

Task<void> CompletedTask() {
    co_return;
}

} // namespace engine
