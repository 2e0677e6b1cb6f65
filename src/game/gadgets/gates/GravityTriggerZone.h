#pragma once
// A switchable gravity zone: its gravity objects are on while its trigger state differs from
// `invertTrigger`, and its tinted look fades with them. Outside play nothing is switched.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "tween/TweenID.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Renderer;
} // namespace engine

class GravityTriggerZone : public TriggerTarget {
public:
    engine::Ref<engine::Renderer> meshRenderer;
    std::vector<engine::Ref<engine::GameObject>> gravityGOs;
    std::string tweenProperty = "Alpha";
    float tweenDuration = 0.2f;
    engine::Easing showTween = engine::Easing::OutCubic;
    engine::Easing hideTween = engine::Easing::InCubic;
    bool invertTrigger = false;
    TweenID mainTween;

    void Activate() override { SetActive(true); }
    void DeActivate() override { SetActive(false); }
    void Reset() override;
    void SetActive(bool state);

    // The look's current fade value; 0 without a look.
    float Alpha() const;
};
