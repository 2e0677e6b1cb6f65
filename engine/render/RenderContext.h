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
    // Model-space point through `model` into pixels.
    bool Project(const glm::mat4& modelToScreen, Vector2 local, Vector2& screen) const;
    float UnitsPerPixelAt(float viewDepth) const {
        return perspective ? unitsPerPixel * viewDepth : unitsPerPixel;
    }
};

} // namespace engine
