#pragma once
// The common play-and-hide face of the scene effects (ring blip, focus pulse).

#include "engine/core/Component.h"

class SceneEffectBehavior : public engine::Behaviour {
public:
    static constexpr const char* FullName = "SceneEffectBehavior";

    bool destroyOnComplete = false;
    // Where the editor preview stands, 0 to 1.
    float preview = 0.5f;

    virtual void Play() {}
    virtual void Hide() {}
};
