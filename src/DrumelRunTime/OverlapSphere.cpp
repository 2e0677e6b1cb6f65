/*
 * Queries a sphere around the object into a buffer sized once in Start, so a later change of
 * resultMax has no effect; a negative one gives no slots.
 */
#include "DrumelRunTime/OverlapSphere.h"

#include "engine/core/Transform.h"
#include "engine/physics3d/Physics.h"

#include <algorithm>

void OverlapSphere::Start() {
    hitResult.assign(size_t(std::max(resultMax, 0)), nullptr);
}

bool OverlapSphere::Overlap() {
    overlapCount =
        engine::phys3d::Physics::OverlapSphere(transform()->position(), radius, layerMask, hitResult);
    return hasOverlaped();
}

bool OverlapSphere::Overlap(float newRadius) {
    radius = newRadius;
    return Overlap();
}
