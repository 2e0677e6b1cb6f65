/*
 * Switches one wall object on and off as the toast leaves the board and returns, with the start
 * and both event handlers going through the same setter.
 */
#include "game/hub/ride/course/RollerCloudWall.h"

#include "Drumel.Common/GameEvent.h"

const engine::ListenerTable& RollerCloudWall::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&RollerCloudWall::OnRollerZuriDisassemble>("OnRollerZuriDisassemble",
                                                              {GameEvent::RollerZuriDisassemble}),
        engine::On<&RollerCloudWall::OnRollerZuriAssemble>("OnRollerZuriAssemble",
                                                           {GameEvent::RollerZuriAssemble}),
    };
    return table;
}

// Puts the wall up whatever state it was built in, without waiting for an assemble event.
void RollerCloudWall::Start() {
    SetWallEnable(true);
}

void RollerCloudWall::SetWallEnable(bool on) {
    if (engine::GameObject* wall = wallGo.Get())
        wall->SetActive(on);
}
