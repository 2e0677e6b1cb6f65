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
    Vector3 euler = t->eulerAngles();
    euler.z = degrees;
    t->SetEulerAngles(euler);
}

namespace {

// The colliders below look their body up again at the next sync.
void BodiesChanged() {
    if (Engine* engine = Engine::TryCurrent())
        if (PhysicsWorld2D* world = engine->FindModule<PhysicsWorld2D>())
            world->BodiesChanged();
}

} // namespace

void Rigidbody2D::OnEngineEnable() {
    BodiesChanged();
}

void Rigidbody2D::OnEngineDisable() {
    BodiesChanged();
}

void Rigidbody2D::OnRemoved() {
    BodiesChanged();
}

} // namespace engine::phys2d
