/*
 * Keeps reset callbacks in one process-wide list and runs them in registration order.
 */
#include "engine/core/StaticReset.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Resets() {
    // Created on first use, whichever start-up initialiser registers first.
    static std::vector<std::function<void()>> resets;
    return resets;
}
} // namespace

bool StaticReset::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void StaticReset::RunAll() {
    for (auto& reset : Resets())
        reset();
}

} // namespace engine
