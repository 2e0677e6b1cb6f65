#include "engine/physics2d/Rigidbody2D.h"

#include "engine/core/Transform.h"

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

} // namespace engine::phys2d
