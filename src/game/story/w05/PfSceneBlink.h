#pragma once
// One blink of a material: when it starts, a float property goes from its start value to its end
// value and back, each way in the blink's duration. Destroyed, it leaves the start value.

#include "engine/core/Component.h"
#include "tween/TweenID.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

class PfSceneBlink : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> blinkMaterial;
    std::string blinkShaderProperty = "_Blink";
    float startValue = 0.0f;
    float endValue = 1.0f;
    float blinkDuration = 0.5f;
    TweenID matTween;

    void Start() override;
    void OnDestroy() override;
};
