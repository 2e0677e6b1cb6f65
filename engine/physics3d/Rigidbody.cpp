/*
 * Turns forces into velocity and velocity into transform movement, once per fixed step. AddForce
 * either changes velocity at once or adds to pendingAcceleration_, which the next Integrate uses
 * up. Enabling and disabling put the body into the world's list and take it out.
 */
#include "engine/physics3d/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/PhysicsWorld3D.h"

#include <cmath>

namespace engine::phys3d {

void Rigidbody::SetMass(float value) {
    // The negated test also refuses NaN. A refused value leaves mass_ as it was, so AddForce keeps
    // a usable divisor.
    if (!(value > 0) || !std::isfinite(value)) {
        Log::Error("Rigidbody.mass must be positive and finite (got {})", value);
        return;
    }
    mass_ = value;
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::MovePosition(Vector3 position) {
    transform()->SetPosition(position);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
    case ForceMode::Force:
        pendingAcceleration_ += force / mass_;
        break;
    case ForceMode::Acceleration:
        pendingAcceleration_ += force;
        break;
    case ForceMode::Impulse:
        velocity += FreeAxes(force / mass_);
        break;
    case ForceMode::VelocityChange:
        velocity += FreeAxes(force);
        break;
    }
}

Vector3 Rigidbody::FreeAxes(Vector3 v) const {
    if (HasAny(constraints, RigidbodyConstraints::FreezePositionX))
        v.x = 0;
    if (HasAny(constraints, RigidbodyConstraints::FreezePositionY))
        v.y = 0;
    if (HasAny(constraints, RigidbodyConstraints::FreezePositionZ))
        v.z = 0;
    return v;
}

void Rigidbody::Integrate(Vector3 gravity, float dt) {
    const Vector3 acceleration = pendingAcceleration_ + (useGravity ? gravity : Vector3::zero());
    // Cleared before the kinematic check, so forces given to a kinematic body are dropped instead
    // of piling up.
    pendingAcceleration_ = Vector3::zero();
    if (isKinematic)
        return;
    // Velocity changes first and the move uses the new value: from rest, with gravity -9.81 and dt
    // 0.02, velocity becomes -0.1962 and the body drops 0.003924.
    velocity = FreeAxes(velocity + acceleration * dt);
    if (velocity.sqrMagnitude() > 0)
        transform()->SetPosition(transform()->position() + velocity * dt);
}

void Rigidbody::OnEngineEnable() {
    PhysicsWorld3D& world = PhysicsWorld3D::Get();
    world.Add(world.bodies_, *this);
}

void Rigidbody::OnEngineDisable() {
    if (world_)
        world_->Remove(world_->bodies_, *this);
}

void Rigidbody::OnRemoved() {
    if (world_)
        world_->Remove(world_->bodies_, *this);
}

} // namespace engine::phys3d
