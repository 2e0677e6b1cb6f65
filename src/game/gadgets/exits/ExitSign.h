#pragma once
// The exit sign: a lamp wired like any trigger target, usually to the same source as a wired exit
// portal, lit while its source is on.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class ExitSign : public TriggerTarget {
public:
    engine::Ref<engine::Renderer> mainRenderer;
    std::shared_ptr<engine::Material> onMat;
    std::shared_ptr<engine::Material> offMat;

    void Activate() override;
    void DeActivate() override;
};
