/*
 * Fits the map camera's orthographic size to the aspect ratio of its pixel dimensions.
 */
#include "game/flow/worldmap/LevelMapCamera.h"

#include "engine/render/Camera.h"

void LevelMapCamera::UpdateRatio() {
    if (engine::Camera* camera = mainCamera.Get())
        camera->orthographicSize = SizeFor(orgOrthSize, camera->pixelWidth(), camera->pixelHeight());
}

float LevelMapCamera::SizeFor(float orgOrthSize, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0)
        return orgOrthSize;
    const float ratio = static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight);
    // At 2560x1080 the ratio is about 2.37, so a size of 45 becomes 33.75.
    return ratio < FIX_RATIO ? orgOrthSize : orgOrthSize * FIX_RATIO / ratio;
}
