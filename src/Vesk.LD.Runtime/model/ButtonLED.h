#pragma once
// A light that shows a button's state by switching its renderer between two materials.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class ButtonLED : public TriggerTarget {
public:
    engine::Ref<engine::Renderer> renderer;
    std::shared_ptr<engine::Material> onMat;
    std::shared_ptr<engine::Material> offMat;

    void Activate() override;
    void DeActivate() override;
};
