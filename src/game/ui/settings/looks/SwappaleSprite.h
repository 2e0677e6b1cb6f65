#pragma once
// Gives an image the sprite for its selection and theme, and hides the image where that sprite is
// unset; disabled, it shows `disabledSprite`, and enabled again the unselected sprite of the theme.

#include "game/ui/settings/looks/SwappaleGui.h"

#include "engine/ui/Image.h"

#include <memory>

class SwappaleSprite : public SwappaleGui {
public:
    using SpritePtr = std::shared_ptr<engine::Sprite>;

    engine::Ref<engine::ui::Image> mainImage;
    SpritePtr lightSelectedSprite;
    SpritePtr lightUnselectedSprite;
    SpritePtr darkSelectedSprite;
    SpritePtr darkUnselectedSprite;
    SpritePtr disabledSprite;

    void SetSelected(bool isSelected, bool isDarkMode) override;
    void SetDisabled(bool isDisabled, bool isDarkMode) override;
};
