/*
 * Turns a box's local center and size into an oriented box in world space and reports whether the
 * result is finite.
 */
#include "engine/physics3d/BoxCollider.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine::phys3d {

namespace {
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool BoxCollider::BuildShape(WorldShape& out) const {
    const Transform* t = transform();
    const Quaternion rotation = t->rotation();
    const Vector3 scale = t->lossyScale();
    out.sphere = false;
    out.center = t->TransformPoint(center);
    out.axes = {rotation * Vector3::right(), rotation * Vector3::up(), rotation * Vector3::forward()};
    // The absolute value keeps a mirrored scale from giving negative extents: size 2 at scale -3
    // becomes a half extent of 3.
    out.halfExtents =
        Vector3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)) * 0.5f;
    return Finite(out.center) && Finite(out.halfExtents);
}

} // namespace engine::phys3d
