#pragma once
// Flashes the renderer's material towards a second material and back.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

#include <memory>

namespace engine {
class Material;
}

class LerpMaterial : public engine::Behaviour {
public:
    static constexpr const char* FullName = "LerpMaterial";

    std::shared_ptr<engine::Material> flashMat;
    float time = 0.1f;
    int loop = 4;
    engine::Easing easing = engine::Easing::Linear;
    std::shared_ptr<engine::Material> orgMat;
    TweenID mainTween;

    // Out and back `loop` times.
    void Flash();
    // From the flash back to the original once, which the renderer then takes again.
    void BlinkOne();

    void Start() override;
    void OnDestroy() override;

private:
    void Blend(float t);
    std::shared_ptr<engine::Material> blend_;
};
