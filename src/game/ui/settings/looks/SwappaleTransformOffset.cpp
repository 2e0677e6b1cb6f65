/*
 * Sets the local position outright, so repeated presses never add up.
 */
#include "game/ui/settings/looks/SwappaleTransformOffset.h"

void SwappaleTransformOffset::SetPressed(bool isPressed, bool /*isDarkMode*/) {
    if (auto* target = mainTransform.Get())
        target->SetLocalPosition(isPressed ? selectedOffset : unselectedOffset);
}
