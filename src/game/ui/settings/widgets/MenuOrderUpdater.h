#pragma once
// Links a list menu's controls into a vertical ring: up and down lead to the previous and next
// control (the last wraps to the first), left, right, the mode and the wrap flag stay each control's
// own. The controls are the first selectable on or below each active direct child, kept when its
// interactable flag is set; the child's other explicit controls (a row of links) lead up and down
// as its first does.

#include "engine/core/Component.h"

#include <vector>

namespace engine::ui {
class Selectable;
}

class MenuOrderUpdater : public engine::Behaviour {
public:
    virtual void Refresh();

protected:
    // The menu's controls in child order.
    std::vector<engine::ui::Selectable*> CollectItems() const;
};
