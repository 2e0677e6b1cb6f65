/*
 * Picks one of four text styles from the two flags; without a label the call does nothing.
 */
#include "game/ui/settings/looks/SwappaleLabel.h"

void SwappaleLabel::SetSelected(bool isSelected, bool isDarkMode) {
    auto* label = mainLabel.Get();
    if (!label)
        return;
    if (isDarkMode)
        label->style = isSelected ? darkSelectedMaterial : darkUnselectedMaterial;
    else
        label->style = isSelected ? lightSelectedMaterial : lightUnselectedMaterial;
}
