#pragma once
// A box collider: `size` and `center` in the object's space, turned and scaled by its transform.

#include "engine/physics3d/Collider.h"

namespace engine::phys3d {

class BoxCollider final : public Collider {
public:
    Vector3 size = Vector3::one();

protected:
    bool BuildShape(WorldShape& out) const override;
};

} // namespace engine::phys3d
