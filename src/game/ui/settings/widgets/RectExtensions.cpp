/*
 * Maps a rectangle by sending two opposite corners through a matrix, using the local-to-world
 * matrix one way and its inverse the other.
 */
#include "game/ui/settings/widgets/RectExtensions.h"

#include "engine/ui/RectTransform.h"

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace {

engine::Rect Map(const engine::Rect& rect, const glm::mat4& m) {
    // The last component of 1 makes the matrix's translation count. Under a scale of 2, a width of
    // 10 comes out as 20.
    glm::vec4 a = m * glm::vec4(rect.xMin(), rect.yMin(), 0, 1);
    glm::vec4 b = m * glm::vec4(rect.xMin() + rect.width, rect.yMin() + rect.height, 0, 1);
    return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

} // namespace

engine::Rect RectExtensions::Transform(const engine::Rect& rect, const engine::ui::RectTransform& transform) {
    return Map(rect, transform.localToWorld());
}

engine::Rect RectExtensions::InverseTransform(const engine::Rect& rect,
                                              const engine::ui::RectTransform& transform) {
    return Map(rect, glm::inverse(transform.localToWorld()));
}
