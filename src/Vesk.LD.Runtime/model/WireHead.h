#pragma once
// One end of a wire: a shell and a light on a front-layer and a back-layer object.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"

#include <memory>

class Wire;
namespace engine {
class GameObject;
class Material;
class Renderer;
} // namespace engine

class WireHead : public TriggerTarget {
public:
    engine::Ref<Wire> wire;
    engine::Ref<engine::GameObject> frontGO;
    engine::Ref<engine::GameObject> backGO;
    engine::Ref<engine::Renderer> frontShellRenderer;
    engine::Ref<engine::Renderer> backShellRenderer;
    engine::Ref<engine::Renderer> frontLightRenderer;
    engine::Ref<engine::Renderer> backLightRenderer;
    std::shared_ptr<engine::Material> offMat;
    std::shared_ptr<engine::Material> onMat;

    void SetState(bool value) override;
    virtual void SwitchToTheme();
    void SetLayer(bool isFront);
};
