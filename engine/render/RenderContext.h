#pragma once
// What a draw needs while one camera (or the screen-space overlay) renders: where to project, where
// to write, and the pixel scale for thicknesses given in pixels.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"

#include <glm/mat4x4.hpp>

namespace engine {

class Camera;

struct RenderContext {
    DrawList* list = nullptr;
    // Null for the screen-space overlay, whose world is the screen's pixels.
    const Camera* camera = nullptr;
    glm::mat4 worldToScreen{1.0f};
    glm::mat4 worldToCamera{1.0f};
    bool perspective = false;
    float nearClip = 0.0f;
    // World units per pixel at view depth 1 (perspective) or anywhere (orthographic).
    float unitsPerPixel = 1.0f;
    // The draw's multiplier for alpha (canvas groups).
    float alpha = 1.0f;

    float ViewDepth(const Vector3& world) const;
    // World point to target pixels; false when it lies behind the near plane.
    bool Project(const Vector3& world, Vector2& screen) const;
    // The projection of an object's local plane (z = 0) through `modelToScreen`.
    struct PlaneProjection {
        // Per screen axis: the factors of local x and y, and the part that no point changes.
        float xx, xy, xc, yx, yy, yc, wx, wy, wc;
        bool perspective;
        float nearClip;

        // Local point to pixels; false when it lies behind the near plane. The sums are the full
        // product's with (x, y, 0, 1) in glm's order, so the result is the same to the bit.
        bool Apply(Vector2 local, Vector2& screen) const {
            const float x = (xx * local.x + xy * local.y) + xc;
            const float y = (yx * local.x + yy * local.y) + yc;
            const float w = (wx * local.x + wy * local.y) + wc;
            if (perspective && w < nearClip)
                return false;
            screen = w == 1.0f ? Vector2(x, y) : Vector2(x / w, y / w);
            return true;
        }
    };
    PlaneProjection ProjectPlane(const glm::mat4& modelToScreen) const {
        const glm::mat4& m = modelToScreen;
        return {m[0][0], m[1][0], m[2][0] * 0.0f + m[3][0], m[0][1],     m[1][1], m[2][1] * 0.0f + m[3][1],
                m[0][3], m[1][3], m[2][3] * 0.0f + m[3][3], perspective, nearClip};
    }
    float UnitsPerPixelAt(float viewDepth) const {
        return perspective ? unitsPerPixel * viewDepth : unitsPerPixel;
    }
};

} // namespace engine
