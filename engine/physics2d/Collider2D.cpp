/*
 * Ties a collider to the physics world: enabling registers it, while shape changes, disabling and
 * removal reach the world only while the collider is listed there.
 */
#include "engine/physics2d/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine::phys2d {

Collider2D::~Collider2D() = default;

void Collider2D::SetOffset(Vector2 value) {
    offset_ = value;
    MarkShapeDirty();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>(true);
}

void Collider2D::MarkShapeDirty() {
    // An unlisted collider has no world entry to refresh; its new value is simply stored.
    if (world_ && listIndex_ >= 0)
        world_->MarkMoved(*this);
}

void Collider2D::OnEngineEnable() {
    PhysicsWorld2D::Get().Register(*this);
}

void Collider2D::OnEngineDisable() {
    if (world_ && listIndex_ >= 0)
        world_->Unregister(*this);
}

void Collider2D::OnRemoved() {
    if (world_ && listIndex_ >= 0)
        world_->Unregister(*this);
}

} // namespace engine::phys2d
