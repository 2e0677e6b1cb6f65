#pragma once
// An area whose gravity points along −up of its transform: a trigger collider on the "TestBlock"
// layer beside this component. The gravity ability turns characters that enter it.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace engine::platformer {

class GravityZone : public Behaviour {
public:
    // The world direction of the zone's gravity (unit length).
    Vector2 GravityDirection() const {
        const Vector3 up = transform()->up();
        return Vector2(-up.x, -up.y).normalized();
    }
};

} // namespace engine::platformer
