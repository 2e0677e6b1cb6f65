#pragma once
// A row of progress lamps: lamp i is lit while the progress has reached its threshold (by default
// 0.25, 0.5, 0.75 and 1), so the lamps fill one by one as a charge or a pending change goes on.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class ToastSwitchGadget : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> meshRenderers;
    std::shared_ptr<engine::Material> onMat;
    std::shared_ptr<engine::Material> offMat;
    float progress = 0;
    std::vector<float> progressRef{0.25f, 0.5f, 0.75f, 1.0f};

    // Lamps past the thresholds' list stay as they are.
    void SetProgress(float value);
};
