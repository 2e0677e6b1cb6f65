#include "game/ui/settings/looks/SwappaleGui.h"

void SwappaleGui::SetSelected(bool /*isSelected*/, bool /*isDarkMode*/) {}

void SwappaleGui::SetPressed(bool /*isPressed*/, bool /*isDarkMode*/) {}

void SwappaleGui::SetDisabled(bool /*isDisabled*/, bool /*isDarkMode*/) {}
