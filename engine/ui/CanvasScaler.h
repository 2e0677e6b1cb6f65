#pragma once
// How a canvas scales: a constant factor, or with the screen size against a reference resolution,
// matching width (0) or height (1) or a blend between them on a log scale.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler final : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0.0f;

    float ComputeScale(Vector2 screenSize) const;
};

} // namespace engine::ui
