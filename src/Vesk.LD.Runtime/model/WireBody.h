#pragma once
// The body of a wire: shows the lit or unlit material of the current theme and scrolls the lit texture.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"

#include <memory>

class Wire;
namespace engine {
class Material;
class Renderer;
} // namespace engine

class WireBody : public TriggerTarget {
public:
    engine::Ref<Wire> wire;
    engine::Ref<engine::Renderer> mainRenderer;
    std::shared_ptr<engine::Material> offMat;
    std::shared_ptr<engine::Material> onMat;

    void SetState(bool value) override;
    virtual void SwitchToTheme();
    void Update() override;
};
