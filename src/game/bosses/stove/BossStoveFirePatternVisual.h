#pragma once
// One fire cell of the stove's grid: it warms up (its renderer's second material runs from 0 to 1),
// burns (flame grown, collider on), then dies out (flame shrinking, harmless). A reset puts it out
// within 0.1 s from any of these.

#include "tween/TweenID.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

class BossStoveFirePattern;
namespace engine {
class Material;
class Renderer;
class Transform;
} // namespace engine

class BossStoveFirePatternVisual : public engine::Behaviour {
public:
    static constexpr const char* FullName = "BossStoveFirePatternVisual";
    static constexpr int32_t SHOW_TASK = 1;

    engine::Ref<engine::Transform> fireVisual;
    engine::Ref<engine::Renderer> mainRenderer;
    engine::Ref<engine::GameObject> mainCollider;
    std::string attackMatProperty = "_Color";
    std::shared_ptr<engine::Material> attackMat;
    TweenID colorTween;
    TweenID fireVisualTween;

    void Start() override;

    engine::Task<void> Show(const BossStoveFirePattern& pattern, float delayTime);
    engine::Task<void> Show(float delayTime, float showUpTime, float sustainTime, float disappearTime);
    void Hide();
    void ResetState();
    void SetMatLerp(float lerp);

private:
    void TakeAttackMat();
};
