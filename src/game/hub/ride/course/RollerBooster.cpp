/*
 * Holds one booster's state between the rider's arrival and the end of the flight. `Active` is
 * called directly and sets `inBooster`, while launch, end and respawn arrive as events through the
 * listener table. Launch hides the charging camera and asks for the launch camera by event, so the
 * booster needs no link to the camera list.
 */
#include "game/hub/ride/course/RollerBooster.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Log.h"

const engine::ListenerTable& RollerBooster::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerBooster::OnRollerBoosterLaunch>("OnRollerBoosterLaunch",
                                                          {GameEvent::RollerBoosterLaunch}),
        engine::On<&RollerBooster::OnRollerBoosterEnd>("OnRollerBoosterEnd", {GameEvent::RollerBoosterEnd}),
        engine::On<&RollerBooster::OnRollerPlayerRespawn>("OnRollerPlayerRespawn",
                                                          {GameEvent::RollerPlayerRespawn}),
    };
    return table;
}

void RollerBooster::Active() {
    if (engine::GameObject* cam = boosterCam.Get())
        cam->SetActive(true);
    inBooster = true;
}

void RollerBooster::OnRollerBoosterLaunch() {
    if (engine::GameObject* cam = boosterCam.Get())
        cam->SetActive(false);
    GameUtil::Dispatch(this, GameEvent::RollerCamActive, kLaunchCam);
}

// The end event counts only while `inBooster` is set; after a respawn has cleared it, a late end
// does nothing.
void RollerBooster::OnRollerBoosterEnd() {
    if (!inBooster)
        return;
    inBooster = false;
    engine::Log::Info("RollerBoosterLaunch");
}

void RollerBooster::OnRollerPlayerRespawn() {
    if (engine::phys3d::Collider* collider = mainCollider.Get())
        collider->SetEnabled(true);
    inBooster = false;
}
