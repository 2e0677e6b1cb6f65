#pragma once
// Light, medium and heavy camera shakes for launches, tube speed-ups, gates and story moments. They
// fire only while the player's screen-shake setting is on and a shake component is in the scene; the
// newest component is the one used.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class ImpulseSource;
}

class ScreenShake : public engine::Behaviour {
public:
    engine::Ref<engine::ImpulseSource> sourceLight;
    engine::Ref<engine::ImpulseSource> sourceMedium;
    engine::Ref<engine::ImpulseSource> sourceHeavy;
    static inline engine::Ref<ScreenShake> instance;

    // An older component is destroyed; without sources of its own it makes the three.
    void Awake() override;
    void OnDestroy() override;

    static void LightShake();
    static void MediumShake();
    static void HeavyShake();

private:
    static void Fire(engine::Ref<engine::ImpulseSource> ScreenShake::*source);
};
