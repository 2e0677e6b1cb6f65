/*
 * Assigns the label's dark or light style, if the label is set.
 */
#include "game/ui/settings/looks/ThemeLabel.h"

void ThemeLabel::SetTheme(bool isDarkMode) {
    if (auto* label = mainLabel.Get())
        label->style = isDarkMode ? darkMaterial : lightMaterial;
}
