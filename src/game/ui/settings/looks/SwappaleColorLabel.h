#pragma once
// Colours a label by selection: `selectedColor` while selected, else `unselectedColor`, whatever the
// theme. Any other graphic takes the colours the same way (the menus' selection overlay).

#include "game/ui/settings/looks/SwappaleGui.h"

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class SwappaleColorLabel : public SwappaleGui {
public:
    engine::Ref<engine::ui::Graphic> mainLabel;
    engine::Color selectedColor = engine::Color::white();
    engine::Color unselectedColor = engine::Color::white();

    void SetSelected(bool isSelected, bool isDarkMode) override;
};
