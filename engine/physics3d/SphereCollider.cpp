/*
 * Builds the world-space sphere from the local centre and radius, and returns false when the
 * result is not finite.
 */
#include "engine/physics3d/SphereCollider.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine::phys3d {

bool SphereCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    const Vector3 scale = t->lossyScale();
    out.sphere = true;
    out.center = t->TransformPoint(center);
    // Signs are dropped: radius 0.5 at scale (1, -3, 2) gives 1.5.
    out.radius = std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    return std::isfinite(out.center.x) && std::isfinite(out.center.y) && std::isfinite(out.center.z) &&
           std::isfinite(out.radius);
}

} // namespace engine::phys3d
