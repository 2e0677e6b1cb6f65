#pragma once
// The layout rectangle of a UI object, relative to its parent's rectangle: anchors, pivot, anchored
// position and size delta. Everything is computed on read, so a read right after a write is exact.
// It sits beside the object's Transform, whose rotation and scale it uses.

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

#include <glm/mat4x4.hpp>

namespace engine::ui {

class Canvas;

// Components that want to hear when their object's rect size changed (told by the canvas pass).
class RectSizeListener {
public:
    virtual ~RectSizeListener() = default;
    virtual void OnRectSizeChanged() = 0;
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // (−pivot × size, size) in the object's own space.
    Rect rect() const;
    Vector2 size() const;
    // The pivot's place in the parent rect's space.
    Vector2 localPivotPosition() const;
    // Own space to the canvas's screen pixels (or, outside any canvas, to the world).
    glm::mat4 localToWorld() const;

    // The nearest RectTransform above, or null.
    RectTransform* parentRect() const;
    // The canvas this rect lays out under, or null.
    Canvas* canvas() const;
    // The world corners, counter-clockwise from bottom-left.
    void GetWorldCorners(Vector2 (&corners)[4]) const;

    // The canvas pass's memory of the last size seen.
    bool hasRecordedSize = false;
    Vector2 recordedSize;

private:
    // The hierarchy look-ups are walks of dynamic casts; they are kept until the hierarchy's
    // structure changes anywhere.
    void RefreshLinks() const;
    mutable uint64_t linksVersion_ = 0;
    mutable RectTransform* parentRect_ = nullptr;
    mutable Canvas* canvas_ = nullptr;
    mutable Canvas* ownCanvas_ = nullptr;
};

} // namespace engine::ui
