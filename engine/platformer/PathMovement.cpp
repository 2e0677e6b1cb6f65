/*
 * Moves a platform either steadily by its speed in Update or at once by a given step that its
 * riders share.
 */
#include "engine/platformer/PathMovement.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"

namespace engine::platformer {

void PathMovement::Update() {
    const float dt = Time::deltaTime();
    // Skips the transform write when time is stopped or the platform is at rest.
    if (dt > 0 && (CurrentSpeed.x != 0 || CurrentSpeed.y != 0 || CurrentSpeed.z != 0))
        transform()->SetPosition(transform()->position() + CurrentSpeed * dt);
}

void PathMovement::MoveWithRiders(Vector3 delta) {
    transform()->SetPosition(transform()->position() + delta);
    // Without the body system, only the platform moves.
    if (auto* system = Engine::Current().FindModule<BodyControllerSystem>())
        system->CarryRiders(*this, delta);
}

} // namespace engine::platformer
