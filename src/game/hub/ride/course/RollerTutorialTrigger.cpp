/*
 * Turns each Active call into exactly one dispatched event, keeping no memory of what was shown
 * before.
 */
#include "game/hub/ride/course/RollerTutorialTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

void RollerTutorialTrigger::Active() {
    if (tutorialKey.empty())
        GameUtil::Dispatch(this, GameEvent::RollerHideTutorial);
    else
        GameUtil::Dispatch(this, GameEvent::RollerShowTutorial, tutorialKey);
}
