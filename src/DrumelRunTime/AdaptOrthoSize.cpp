/*
 * Converts between a fixed visible width and the lens's orthographic size, which is half the
 * visible height, using the main camera's aspect.
 */
#include "DrumelRunTime/AdaptOrthoSize.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace {
float Aspect() {
    const int height = AdaptOrthoSize::screenHeight();
    return height > 0 ? float(AdaptOrthoSize::screenWidth()) / float(height) : 0.0f;
}
} // namespace

int AdaptOrthoSize::screenWidth() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->pixelWidth() : 0;
}

int AdaptOrthoSize::screenHeight() {
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->pixelHeight() : 0;
}

void AdaptOrthoSize::OnOrthoSizeChanged() {
    auto* rig = GetComponent<engine::VirtualCamera>();
    const float aspect = Aspect();
    // Width 32 at 16:9 gives 16 / 1.778 = 9, and at 4:3 gives 12. A zero aspect, as without a main
    // camera, leaves the lens untouched.
    if (rig && aspect > 0)
        rig->lens.orthographicSize = orthoWidth * 0.5f / aspect;
}

void AdaptOrthoSize::EvaluateOrthoSize() {
    // The inverse: size 9 at 16:9 stores width 32.
    if (auto* rig = GetComponent<engine::VirtualCamera>())
        orthoWidth = Aspect() * rig->lens.orthographicSize * 2.0f;
}
