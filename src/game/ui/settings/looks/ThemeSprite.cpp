/*
 * Assigns the theme's sprite and leaves the image's enabled state alone.
 */
#include "game/ui/settings/looks/ThemeSprite.h"

void ThemeSprite::SetTheme(bool isDarkMode) {
    if (auto* image = mainImage.Get())
        image->sprite = isDarkMode ? darkSprite : lightSprite;
}
