/*
 * Reads and moves a 2D body directly through its object's transform, and tells the engine's 2D
 * world when the body comes or goes. Enabling the body has nearby colliders look for their body
 * again; disabling or removing it makes the world forget it.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine::phys2d {

Vector2 Rigidbody2D::position() const {
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return transform()->eulerAngles().z;
}

void Rigidbody2D::MovePosition(Vector2 position) {
    Transform* t = transform();
    t->SetPosition(Vector3(position.x, position.y, t->position().z));
}

void Rigidbody2D::MoveRotation(float degrees) {
    Transform* t = transform();
    // Only z is replaced, so any tilt around x and y is written back as it was read.
    Vector3 euler = t->eulerAngles();
    euler.z = degrees;
    t->SetEulerAngles(euler);
}

namespace {

// Null without a current engine or a 2D world in it; the callbacks below then do nothing.
PhysicsWorld2D* World() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindModule<PhysicsWorld2D>() : nullptr;
}

} // namespace

// The colliders below look their body up again at the next sync.
void Rigidbody2D::OnEngineEnable() {
    if (PhysicsWorld2D* world = World())
        world->BodyAdded(*this);
}

void Rigidbody2D::OnEngineDisable() {
    if (PhysicsWorld2D* world = World())
        world->ForgetBody(*this);
}

void Rigidbody2D::OnRemoved() {
    if (PhysicsWorld2D* world = World())
        world->ForgetBody(*this);
}

} // namespace engine::phys2d
