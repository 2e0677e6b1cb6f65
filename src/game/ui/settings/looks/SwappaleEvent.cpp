/*
 * Turns each `SetSelected` call into a broadcast of `eventName` and the flag.
 */
#include "game/ui/settings/looks/SwappaleEvent.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

void SwappaleEvent::SetSelected(bool isSelected, bool /*isDarkMode*/) {
    GameUtil::Dispatch(this, GameEvent::SwappableEventSelected, eventName, isSelected);
}
