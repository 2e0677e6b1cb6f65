#pragma once
// One entry of a general action menu: its icon, its label and its place in the menu; a click hands
// the index to the menu's callback.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui
class LdGeneralActionMenu;

class LdActionMenuEntry : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> mainSprite;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<LdGeneralActionMenu> menu;
    int index = 0;

    void OnClicked();
};
