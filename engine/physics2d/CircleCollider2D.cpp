/*
 * Gives the 2D world a circle in world space: setting the radius marks the shape dirty, while
 * bounds() and BuildShape() each work out centre and radius afresh from the live transform, so
 * neither needs the other to have run.
 */
#include "engine/physics2d/CircleCollider2D.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::phys2d {

void CircleCollider2D::SetRadius(float value) {
    radius_ = value;
    MarkShapeDirty();
}

Bounds CircleCollider2D::bounds() const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec4 center = m * glm::vec4(offset().x, offset().y, 0, 1);
    const Vector3 scale = transform()->lossyScale();
    // A negative radius counts as zero, and mirroring does not matter: radius 0.5 under scale (-3,
    // 2) gives 1.5.
    const float radius = std::max(radius_, 0.0f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return Bounds(Vector3(center.x, center.y, center.z), Vector3(2 * radius, 2 * radius, 0));
}

bool CircleCollider2D::BuildShape(b2PolygonShape& /*polygon*/, b2CircleShape& circle) const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec4 center = m * glm::vec4(offset().x, offset().y, 0, 1);
    const Vector3 scale = transform()->lossyScale();
    const float radius = std::max(radius_, 0.0f) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Returning false leaves the circle argument untouched.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius))
        return false;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    return true;
}

} // namespace engine::phys2d
