/*
 * Stores a gadget's direction and speed, and tests the direction against a given vector.
 */
#include "game/gadgets/MovingMotion.h"

#include "engine/core/Time.h"

namespace {
constexpr float kDirectionEpsilon = 1e-5f;
}

void MovingMotion::SetDirection(engine::Vector3 direction) {
    const float length = direction.magnitude();
    DirectionVec = length <= kDirectionEpsilon ? engine::Vector3() : direction / length;
}

void MovingMotion::ComputeSpeed(engine::Vector3 newPos) {
    const float dt = engine::Time::deltaTime();
    CurrentSpeed = dt > 0 ? (newPos - lastPos) / dt : engine::Vector3();
}

// Leaves lastPos alone, so it needs setting before the next ComputeSpeed, or that speed spans the
// jump from the old position.
void MovingMotion::Reset() {
    DirectionVec = engine::Vector3();
    CurrentSpeed = engine::Vector3();
    InMotion = false;
}

bool MovingMotion::IsMatchMotionOpposite(engine::Vector3 checkVec) const {
    if (!InMotion || DirectionVec.sqrMagnitude() < kStillEpsilon)
        return false;
    // A perpendicular vector gives 0 and doesn't count as opposite.
    return engine::Vector3::Dot(checkVec, DirectionVec) < 0;
}
