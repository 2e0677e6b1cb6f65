#pragma once
// Gives a label the text style for its selection and theme; presses change nothing.

#include "game/ui/settings/looks/SwappaleGui.h"

#include "engine/ui/Text.h"

#include <memory>

class SwappaleLabel : public SwappaleGui {
public:
    using Style = std::shared_ptr<const engine::ui::TextStyle>;

    engine::Ref<engine::ui::Text> mainLabel;
    Style lightSelectedMaterial;
    Style lightUnselectedMaterial;
    Style darkSelectedMaterial;
    Style darkUnselectedMaterial;

    void SetSelected(bool isSelected, bool isDarkMode) override;
};
