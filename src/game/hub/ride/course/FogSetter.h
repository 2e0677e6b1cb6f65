#pragma once
// The ride scene's fog: `SetFog` turns the renderer's fog on with these values and gives the main
// camera the fog's colour as its background, so that the far track melts into the sky. The fog is
// turned off again when the setter goes with its scene.

#include "engine/core/Component.h"
#include "engine/math/Color.h"

class FogSetter : public engine::Behaviour {
public:
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.02f;
    float fogStart = 0;
    float fogEnd = 300;

    void SetFog();
    void OnDestroy() override;

private:
    bool set_ = false;
};
