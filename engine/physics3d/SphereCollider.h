#pragma once
// A sphere collider: `radius` and `center` in the object's space.

#include "engine/physics3d/Collider.h"

namespace engine::phys3d {

// Its radius grows with the largest absolute scale of the transform.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

protected:
    bool BuildShape(WorldShape& out) const override;
};

} // namespace engine::phys3d
