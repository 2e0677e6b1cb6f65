#pragma once
// The flash where a character shows up at the start of play: it opens (blend 100 to 0) and scales
// in by its curve.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {
class SkinnedMeshRenderer;
}

class SpawnPortal : public engine::Behaviour {
public:
    // Scale-in time and lifetime, seconds.
    float duration = 1.0f;
    engine::AnimationCurve scaleCurve;
    engine::Ref<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
    float appearDuration = 0.5f;

    void PlayShow();
};
