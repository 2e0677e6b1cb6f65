#pragma once
// A look that turns into its preview form: its renderer takes the preview materials (a ghost of where
// a moving unit will end up).

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class PreviewVisual : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> mainRenderer;
    std::vector<std::shared_ptr<engine::Material>> previewMats;

    void EnablePreview();
};
