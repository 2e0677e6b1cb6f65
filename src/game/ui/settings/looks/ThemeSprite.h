#pragma once
// Gives an image the sprite of the theme.

#include "game/ui/settings/looks/ThemeGui.h"

#include "engine/ui/Image.h"

#include <memory>

class ThemeSprite : public ThemeGui {
public:
    engine::Ref<engine::ui::Image> mainImage;
    std::shared_ptr<engine::Sprite> lightSprite;
    std::shared_ptr<engine::Sprite> darkSprite;

    void SetTheme(bool isDarkMode) override;
};
