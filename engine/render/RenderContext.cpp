/*
 * Maps world points to view depth and to target pixels through the context's two matrices.
 */
#include "engine/render/RenderContext.h"

#include <glm/vec4.hpp>

namespace engine {

float RenderContext::ViewDepth(const Vector3& world) const {
    return (worldToCamera * glm::vec4(world.x, world.y, world.z, 1.0f)).z;
}

bool RenderContext::Project(const Vector3& world, Vector2& screen) const {
    glm::vec4 p = worldToScreen * glm::vec4(world.x, world.y, world.z, 1.0f);
    // Must precede the divide, which would mirror points with negative w.
    if (perspective && p.w < nearClip)
        return false;
    screen = {p.x / p.w, p.y / p.w};
    return true;
}

} // namespace engine
