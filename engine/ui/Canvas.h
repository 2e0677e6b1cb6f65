#pragma once
// A screen-space overlay canvas: its rect is the screen size ÷ its scale factor, and it draws after
// every camera, canvases in ascending sort order.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;

    // From a CanvasScaler on the same object, else 1.
    float scaleFactor() const;
    Vector2 canvasSize() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine::ui
