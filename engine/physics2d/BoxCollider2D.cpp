#include "engine/physics2d/BoxCollider2D.h"

#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::phys2d {

namespace {
// A zero-width box still answers as a segment.
constexpr float kMinHalfExtent = 1e-4f;
} // namespace

void BoxCollider2D::SetSize(Vector2 value) {
    size_ = value;
    MarkShapeDirty();
}

Bounds BoxCollider2D::bounds() const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    Bounds box;
    bool first = true;
    for (const float sx : {-hx, hx}) {
        for (const float sy : {-hy, hy}) {
            const glm::vec4 corner = m * glm::vec4(offset().x + sx, offset().y + sy, 0, 1);
            const Vector3 point(corner.x, corner.y, corner.z);
            if (first)
                box = Bounds(point, Vector3::zero());
            else
                box.Encapsulate(point);
            first = false;
        }
    }
    return box;
}

bool BoxCollider2D::BuildShape(b2PolygonShape& polygon, b2CircleShape& /*circle*/) const {
    const glm::mat4& m = transform()->localToWorldMatrix();
    const glm::vec4 center = m * glm::vec4(offset().x, offset().y, 0, 1);
    const glm::vec2 axisX(m[0][0], m[0][1]);
    const glm::vec2 axisY(m[1][0], m[1][1]);
    const float lengthX = glm::length(axisX);
    const float lengthY = glm::length(axisY);
    // A box flattened to nothing along x still takes its turn from the y axis.
    const float angle = lengthX > 0 ? std::atan2(axisX.y, axisX.x) : std::atan2(-axisY.x, axisY.y);
    const float hx = std::fabs(size_.x) * 0.5f * lengthX;
    const float hy = std::fabs(size_.y) * 0.5f * lengthY;
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(hx) || !std::isfinite(hy) ||
        !std::isfinite(angle))
        return false;
    polygon.SetAsBox(std::max(hx, kMinHalfExtent), std::max(hy, kMinHalfExtent), b2Vec2(center.x, center.y),
                     angle);
    // Exact shapes: touching is touching, with no skin around the box.
    polygon.m_radius = 0;
    return true;
}

} // namespace engine::phys2d
