/*
 * Writes one of two stored colours into the graphic, if it still exists.
 */
#include "game/ui/settings/looks/SwappaleColorLabel.h"

void SwappaleColorLabel::SetSelected(bool isSelected, bool /*isDarkMode*/) {
    if (auto* label = mainLabel.Get())
        label->color = isSelected ? selectedColor : unselectedColor;
}
