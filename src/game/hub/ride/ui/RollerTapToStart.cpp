/*
 * Asks once, at start, for the full-screen jump controls, sending the scheme as an integer event
 * argument.
 */
#include "game/hub/ride/ui/RollerTapToStart.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/ui/touch/TouchControllerHandler.h"

void RollerTapToStart::Start() {
    GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme,
                       static_cast<int>(TouchControllerScheme::FullScreenJump));
}
