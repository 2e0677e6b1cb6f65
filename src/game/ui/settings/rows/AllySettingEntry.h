#pragma once
// A row of the accessibility panel with a toggle image and no values of its own; a click steps it
// as any row's does.

#include "game/ui/settings/rows/SettingEntry.h"

#include "engine/ui/Image.h"

#include <memory>

class AllySettingEntry : public SettingEntry {
public:
    engine::Ref<engine::ui::Image> toggle;
    std::shared_ptr<engine::Sprite> selectedToggleSprite;
    std::shared_ptr<engine::Sprite> unselectedToggleSprite;
};
