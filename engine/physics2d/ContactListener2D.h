#pragma once
// What a behaviour implements (next to Behaviour) to hear the trigger and collision contacts of
// the colliders on its object or its body's object.

#include "engine/math/Vector2.h"

#include <array>

namespace engine {
class GameObject;
}

namespace engine::phys2d {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;
    // Points from the other collider towards this one.
    Vector2 normal;
    // Negative when the shapes overlap.
    float separation = 0;
};

struct Collision2D {
    // The other side.
    Collider2D* collider = nullptr;
    // This side.
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;
};

class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
};

} // namespace engine::phys2d
