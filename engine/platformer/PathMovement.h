#pragma once
// A moving platform's motion as the body controllers see it: the world velocity it moves at. It
// moves its object in its own Update, so a rider attached to it follows in the controllers' slot of
// the same frame.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine::platformer {

class PathMovement : public Behaviour {
public:
    // World units per second.
    Vector3 CurrentSpeed;

    void Update() override;
    // Moves the object by `delta` at once, and every body standing on it with it.
    void MoveWithRiders(Vector3 delta);
};

} // namespace engine::platformer
