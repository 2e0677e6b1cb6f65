/*
 * Passes the base connector's exit hook on as a speed-up event.
 */
#include "game/gadgets/tubes/SpeedyTubeConnector.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

void SpeedyTubeConnector::PostExitTubeConnector() {
    GameUtil::Dispatch(this, GameEvent::KittySpeedUpStart);
}
