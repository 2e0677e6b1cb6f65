#pragma once
// Tweens one blend-shape weight of a skinned mesh when enabled (or when played), once or back and
// forth without end; disabling cancels it.

#include "tween/TweenID.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"

namespace engine {
class SkinnedMeshRenderer;
}

class TweenShapeKey : public engine::Behaviour {
public:
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    bool autoPlay = true;
    int shapeKeyIndex = 0;
    float startValue = 0;
    float endValue = 100;
    float duration = 1;
    // Above 0 it is applied; -1 is none.
    float overshoot = -1;
    engine::Easing easeType = engine::Easing::InOutSine;
    bool loop = false;
    TweenID usingTween;

    void OnEnable() override;
    void OnDisable() override;
    // Nothing without a skinned mesh.
    void Play();
    // Takes the object's own skinned mesh when it has none.
    void Reset();
};
