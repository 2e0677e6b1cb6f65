/*
 * Gives the theme hook an empty body, so overriding it is optional.
 */
#include "game/ui/settings/looks/ThemeGui.h"

void ThemeGui::SetTheme(bool /*isDarkMode*/) {}
