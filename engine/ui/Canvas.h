#pragma once
// A screen-space overlay canvas: its rect is the screen size ÷ its scale factor, and it draws after
// every camera, canvases in ascending sort order.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class CanvasScaler;

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    // From a CanvasScaler on the same object, else 1.
    float scaleFactor() const;
    Vector2 canvasSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Kept until the hierarchy's structure changes: the look-up is a walk of dynamic casts.
    mutable uint64_t scalerVersion_ = 0;
    mutable CanvasScaler* scaler_ = nullptr;
};

} // namespace engine::ui
