#pragma once
// Shows an on/off state on a set of renderers by swapping their material.

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class MaterialSwitcher : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;
    std::shared_ptr<engine::Material> matOn;
    std::shared_ptr<engine::Material> matOff;

    void SetState(bool state);
    // Marks the renderers changed for the authoring tools; the running game has nothing to do.
    void MarkDirty() {}
};
