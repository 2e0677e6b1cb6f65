#pragma once
// One entry of the quick action menu: its label shows the action's title, and its click hands the
// action to the menu.

#include "Vesk.LD.Runtime/model/UnitSettings.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Text;
}
class LdQuickActionMenu;

class LdQuickActionMenuButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> mainLabel;
    LdQuickActionEntry actionInfo;
    engine::Ref<LdQuickActionMenu> actionMenu;

    void Init(const LdQuickActionEntry& entry, LdQuickActionMenu* menu);
    void OnClicked();
};
