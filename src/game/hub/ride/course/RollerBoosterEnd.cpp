/*
 * Listens for the respawn and switches its collider back on, so that the same end point can be hit
 * again on the next try; a missing collider is skipped.
 */
#include "game/hub/ride/course/RollerBoosterEnd.h"

#include "Drumel.Common/GameEvent.h"

const engine::ListenerTable& RollerBoosterEnd::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerBoosterEnd::OnRollerPlayerRespawn>("OnRollerPlayerRespawn",
                                                             {GameEvent::RollerPlayerRespawn}),
    };
    return table;
}

void RollerBoosterEnd::OnRollerPlayerRespawn() {
    if (engine::phys3d::Collider* collider = mainCollider.Get())
        collider->SetEnabled(true);
}
