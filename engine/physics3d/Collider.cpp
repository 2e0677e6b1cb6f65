/*
 * Enters a collider in the 3D world while it is enabled, and hands out its world shape, logging an
 * invalid one once instead of at every query.
 */
#include "engine/physics3d/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics3d/PhysicsWorld3D.h"

namespace engine::phys3d {

bool Collider::GetWorldShape(WorldShape& out) const {
    const bool valid = BuildShape(out);
    if (!valid && !invalidReported_)
        Log::Error("The {} on \"{}\" has a size or scale that is not finite; queries skip it", TypeName(),
                   gameObject()->name);
    // A valid shape clears the flag, so a collider that breaks again later is reported again.
    invalidReported_ = !valid;
    return valid;
}

void Collider::OnEngineEnable() {
    PhysicsWorld3D::Get().Add(PhysicsWorld3D::Get().colliders_, *this);
}

void Collider::OnEngineDisable() {
    if (world_)
        world_->Remove(world_->colliders_, *this);
}

void Collider::OnRemoved() {
    if (world_)
        world_->Remove(world_->colliders_, *this);
}

} // namespace engine::phys3d
