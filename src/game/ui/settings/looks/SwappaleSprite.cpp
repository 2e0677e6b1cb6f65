/*
 * Swaps the image's sprite when its control is selected or disabled; enabling runs back through
 * the selection path.
 */
#include "game/ui/settings/looks/SwappaleSprite.h"

void SwappaleSprite::SetSelected(bool isSelected, bool isDarkMode) {
    auto* image = mainImage.Get();
    if (!image)
        return;
    const SpritePtr& shown = isDarkMode ? (isSelected ? darkSelectedSprite : darkUnselectedSprite)
                                        : (isSelected ? lightSelectedSprite : lightUnselectedSprite);
    image->sprite = shown;
    // An unset sprite would draw as a bare rectangle: the image goes instead.
    image->SetEnabled(shown != nullptr);
}

void SwappaleSprite::SetDisabled(bool isDisabled, bool isDarkMode) {
    if (!isDisabled) {
        // Going through SetSelected also repeats its visibility step, so an unset unselected
        // sprite hides the image here too.
        SetSelected(false, isDarkMode);
        return;
    }
    if (auto* image = mainImage.Get())
        image->sprite = disabledSprite;
}
