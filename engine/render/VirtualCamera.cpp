/*
 * Lists enabled cameras in an engine module and picks the live one by scanning for the highest
 * priority, then the latest enable number.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct VirtualCameraRegistry final : EngineModule {
    std::vector<VirtualCamera*> enabled;
    uint64_t nextSequence = 1;
};

} // namespace

VirtualCamera* VirtualCamera::Live() {
    Engine* engine = Engine::TryCurrent();
    auto* registry = engine ? engine->FindModule<VirtualCameraRegistry>() : nullptr;
    if (!registry)
        return nullptr;
    VirtualCamera* best = nullptr;
    // Priorities 10, 10 and 5 with numbers 1, 3 and 4 choose number 3.
    for (VirtualCamera* camera : registry->enabled)
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->enabledSequence_ > best->enabledSequence_))
            best = camera;
    return best;
}

void VirtualCamera::OnEnable() {
    auto& registry = Engine::Current().GetModule<VirtualCameraRegistry>();
    // A fresh number on each enable lets a re-enabled camera win ties against those enabled
    // earlier.
    enabledSequence_ = registry.nextSequence++;
    registry.enabled.push_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = Engine::Current().GetModule<VirtualCameraRegistry>().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace engine
