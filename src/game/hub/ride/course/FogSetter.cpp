/*
 * Writes its values into the one scene-wide fog that the renderers read, and remembers having done
 * so.
 */
#include "game/hub/ride/course/FogSetter.h"

#include "engine/render/Camera.h"
#include "engine/render/Fog.h"

void FogSetter::SetFog() {
    engine::Fog& fog = engine::Fog::Scene();
    fog.enabled = true;
    fog.color = fogColor;
    fog.density = fogDensity;
    fog.start = fogStart;
    fog.end = fogEnd;
    set_ = true;
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = fogColor;
    }
}

// Resets the fog only if `SetFog` ran, so an unused setter leaves the scene's fog alone.
void FogSetter::OnDestroy() {
    if (set_)
        engine::Fog::Scene() = engine::Fog{};
}
