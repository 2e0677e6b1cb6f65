/*
 * Hooks Step into the engine's RigidBodies slot, and on destruction cuts the links of the
 * colliders and bodies still listed.
 */
#include "engine/physics3d/PhysicsWorld3D.h"

#include "engine/core/Time.h"

namespace engine::phys3d {

PhysicsWorld3D::PhysicsWorld3D() : engine_(&Engine::Current()) {
    slotHandler_ = engine_->AddSlotHandler(FrameSlot::RigidBodies, [this] { Step(); });
}

PhysicsWorld3D::~PhysicsWorld3D() {
    // The handler captures this, so it must not outlive the world.
    engine_->RemoveSlotHandler(FrameSlot::RigidBodies, slotHandler_);
    // With its world pointer null, a body that is disabled or removed later finds no list to
    // leave.
    for (Collider* collider : colliders_) {
        collider->listIndex_ = -1;
        collider->world_ = nullptr;
    }
    for (Rigidbody* body : bodies_) {
        body->listIndex_ = -1;
        body->world_ = nullptr;
    }
}

PhysicsWorld3D& PhysicsWorld3D::Get() {
    return Engine::Current().GetModule<PhysicsWorld3D>();
}

void PhysicsWorld3D::Step() {
    // A body's move may run code that adds or removes bodies: walk a snapshot.
    stepSnapshot_ = bodies_;
    const float dt = Time::fixedDeltaTime();
    for (Rigidbody* body : stepSnapshot_)
        if (body->listIndex_ >= 0)
            body->Integrate(gravity, dt);
}

} // namespace engine::phys3d
