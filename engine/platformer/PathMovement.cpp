#include "engine/platformer/PathMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine::platformer {

void PathMovement::Update() {
    const float dt = Time::deltaTime();
    if (dt > 0 && (CurrentSpeed.x != 0 || CurrentSpeed.y != 0 || CurrentSpeed.z != 0))
        transform()->SetPosition(transform()->position() + CurrentSpeed * dt);
}

} // namespace engine::platformer
