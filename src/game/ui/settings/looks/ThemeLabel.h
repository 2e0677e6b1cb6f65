#pragma once
// Gives a label the text style of the theme.

#include "game/ui/settings/looks/ThemeGui.h"

#include "engine/ui/Text.h"

#include <memory>

class ThemeLabel : public ThemeGui {
public:
    engine::Ref<engine::ui::Text> mainLabel;
    std::shared_ptr<const engine::ui::TextStyle> lightMaterial;
    std::shared_ptr<const engine::ui::TextStyle> darkMaterial;

    void SetTheme(bool isDarkMode) override;
};
