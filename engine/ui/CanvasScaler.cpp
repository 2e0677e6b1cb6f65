/*
 * Computes a canvas's scale, falling back to 1 on non-positive sizes or factors.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float w = std::log2(screen.x / referenceResolution.x);
    float h = std::log2(screen.y / referenceResolution.y);
    // A 1600×600 screen against 800×600 gives logs 1 and 0; matched at 0.5, the scale is 2^0.5,
    // about 1.41.
    return std::exp2(Mathf::Lerp(w, h, matchWidthOrHeight));
}

} // namespace engine::ui
