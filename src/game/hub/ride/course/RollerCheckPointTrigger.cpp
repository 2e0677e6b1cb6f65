/*
 * Passes itself along with the event, so a listener can tell checkpoints apart.
 */
#include "game/hub/ride/course/RollerCheckPointTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

void RollerCheckPointTrigger::Active() {
    GameUtil::Dispatch(this, GameEvent::RollerCheckPointActive, this);
}
