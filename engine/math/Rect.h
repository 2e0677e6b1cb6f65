#pragma once

// An axis-aligned 2D rectangle given by its corner (x, y) and size, for screen areas, UI and 2D regions.
// A negative width or height is allowed and covers the same area as its mirror image.

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    // The edges as stored: xMin is x even when width is negative.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    constexpr void SetMinMax(Vector2 min, Vector2 max) {
        x = min.x;
        y = min.y;
        width = max.x - min.x;
        height = max.y - min.y;
    }

    // Half-open on each axis, so rectangles that tile a plane claim every point exactly once.
    constexpr bool Contains(Vector2 point) const {
        const float left = Mathf::Min(xMin(), xMax());
        const float right = Mathf::Max(xMin(), xMax());
        const float bottom = Mathf::Min(yMin(), yMax());
        const float top = Mathf::Max(yMin(), yMax());
        return point.x >= left && point.x < right && point.y >= bottom && point.y < top;
    }
    // Rectangles that only touch along an edge do not overlap, matching Contains.
    constexpr bool Overlaps(const Rect& other) const {
        return Mathf::Min(other.xMin(), other.xMax()) < Mathf::Max(xMin(), xMax()) &&
               Mathf::Max(other.xMin(), other.xMax()) > Mathf::Min(xMin(), xMax()) &&
               Mathf::Min(other.yMin(), other.yMax()) < Mathf::Max(yMin(), yMax()) &&
               Mathf::Max(other.yMin(), other.yMax()) > Mathf::Min(yMin(), yMax());
    }

    // (0, 0) is the min corner and (1, 1) the max corner; coordinates are clamped to the rectangle.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, Vector2 normalizedCoordinates) {
        return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalizedCoordinates.x),
                Mathf::Lerp(rect.yMin(), rect.yMax(), normalizedCoordinates.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& rect, Vector2 point) {
        return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
                Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace engine
