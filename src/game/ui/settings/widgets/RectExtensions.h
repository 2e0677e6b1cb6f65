#pragma once
// Rectangles between a rect transform's own space and the world (the canvas's pixels), by their
// first corner (xMin, yMin) and the opposite one.

#include "engine/math/Rect.h"

namespace engine::ui {
class RectTransform;
}

class RectExtensions {
public:
    RectExtensions() = delete;

    static engine::Rect Transform(const engine::Rect& rect, const engine::ui::RectTransform& transform);
    static engine::Rect InverseTransform(const engine::Rect& rect,
                                         const engine::ui::RectTransform& transform);
};
