/*
 * Asks the physics engine for colliders in a box and keeps them in a buffer sized once in Start.
 * halfExt is measured from the centre, so 0.5 gives a cube of side 1.
 */
#include "DrumelRunTime/OverlapBox.h"

#include "engine/core/Transform.h"
#include "engine/physics3d/Physics.h"

#include <algorithm>

void OverlapBox::Start() {
    hitResult.assign(size_t(std::max(resultMax, 0)), nullptr);
}

bool OverlapBox::Overlap() {
    overlapCount = engine::phys3d::Physics::OverlapBox(transform()->position(), halfExt,
                                                       transform()->rotation(), layerMask, hitResult);
    return hasOverlaped();
}
