#pragma once
// A screen-space overlay canvas: its rect is the screen size ÷ its scale factor, and it draws after
// every camera, canvases in ascending sort order.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace engine::ui {

class CanvasScaler;
class RectTransform;

class Canvas final : public Behaviour {
public:
    static constexpr bool kWatchesStructure = true;
    int sortingOrder = 0;

    // From a CanvasScaler on the same object, else 1.
    float scaleFactor() const;
    Vector2 canvasSize() const;
    // The canvas's own rect (added at Awake), or null.
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Kept until the hierarchy's structure changes: the look-up is a walk of dynamic casts.
    void RefreshLinks() const {
        if (linksVersion_ != GameObject::structureVersion()) [[unlikely]]
            Relink();
    }
    void Relink() const;
    mutable uint64_t linksVersion_ = 0;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable RectTransform* rect_ = nullptr;
    // The last scale computed and what it came from (the log scale costs more than a compare).
    mutable float scaleInputs_[7] = {};
    mutable float scale_ = 0;
};

} // namespace engine::ui
