/*
 * Decides whether main-loop waits may block for background work, from a process-wide switch and
 * the kind of clock the current engine has.
 */
#include "engine/async/Lockstep.h"

#include "engine/core/Engine.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gEnabled{true};
}

bool LockstepActive() {
    if (!gEnabled.load(std::memory_order_relaxed))
        return false;
    Engine* engine = Engine::TryCurrent();
    return engine && engine->clock().isFixed();
}

void SetLockstepEnabled(bool enabled) {
    gEnabled.store(enabled, std::memory_order_relaxed);
}

} // namespace engine
