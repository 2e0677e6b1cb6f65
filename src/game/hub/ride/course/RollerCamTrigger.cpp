/*
 * Passes its camera number on as an event rather than touching a camera itself, and switches its
 * collider back on at each respawn so that the next run over this stretch changes the camera
 * again.
 */
#include "game/hub/ride/course/RollerCamTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

const engine::ListenerTable& RollerCamTrigger::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerCamTrigger::OnRollerPlayerRespawn>("OnRollerPlayerRespawn",
                                                             {GameEvent::RollerPlayerRespawn}),
    };
    return table;
}

void RollerCamTrigger::Active() {
    GameUtil::Dispatch(this, GameEvent::RollerCamActive, index);
}

void RollerCamTrigger::OnRollerPlayerRespawn() {
    if (engine::phys3d::Collider* collider = mainCollider.Get())
        collider->SetEnabled(true);
}
