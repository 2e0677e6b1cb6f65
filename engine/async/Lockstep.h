#pragma once
// Lockstep for work that finishes off the main thread. In a fixed-clock run (headless, tests) a wait on
// such work is delivered in the frame after it began: the main loop blocks there until the work is
// done, so that a run's trace does not depend on how fast the machine was. The block is bounded; past
// the bound the wait fails as a time-out instead of hanging the run.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

namespace engine {

inline constexpr std::chrono::seconds kLockstepBound{30};

class LockstepTimeout : public std::runtime_error {
public:
    LockstepTimeout() : std::runtime_error("timed out waiting for background work (30 s)") {}
};

// True when the current engine runs on a fixed clock and no test turned lockstep off.
bool LockstepActive();
// A test that wants to see work in progress (a fraction between 0 and 1, say) turns it off and waits
// on the condition with a real-time bound itself.
void SetLockstepEnabled(bool enabled);

// One check of a main-loop wait on work off the main thread, with `lock` held on the work's mutex:
// whether the wait resumes now. In lockstep it blocks until `ready` holds, up to the bound, and then
// resumes anyway with `timedOut` set.
template <class Ready>
bool LockstepCheck(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Ready ready,
                   bool& timedOut) {
    if (ready())
        return true;
    if (!LockstepActive())
        return false;
    if (!changed.wait_for(lock, kLockstepBound, ready))
        timedOut = true;
    return true;
}

} // namespace engine
