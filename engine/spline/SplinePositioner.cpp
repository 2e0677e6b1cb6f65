/*
 * Places the object on the path at its percent, shifted across the path by motionOffset; without a
 * spline or points the transform stays as it was.
 */
#include "engine/spline/SplinePositioner.h"

#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"

namespace engine {

void SplinePositioner::Rebuild() {
    const Spline* path = spline.Get();
    if (!path || path->points().empty())
        return;
    const SplineSample sample = path->Evaluate(percent);
    const Vector3 offset = sample.rotation * Vector3(motionOffset.x, motionOffset.y, 0);
    transform()->SetPositionAndRotation(sample.position + offset, sample.rotation);
}

} // namespace engine
