/*
 * Gathers one control per active child and links them into a ring, changing only the up and down
 * targets. The order is that of the children, so `Refresh` has to run again after children are
 * added, removed, reordered or switched on or off.
 */
#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

std::vector<engine::ui::Selectable*> MenuOrderUpdater::CollectItems() const {
    std::vector<engine::ui::Selectable*> items;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeInHierarchy())
            continue;
        // Only the first selectable found counts: if it is not interactable, the whole child is
        // left out, whatever else it holds.
        auto* selectable = child->GetComponentInChildren<engine::ui::Selectable>();
        if (selectable && selectable->interactable)
            items.push_back(selectable);
    }
    return items;
}

void MenuOrderUpdater::Refresh() {
    auto items = CollectItems();
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i) {
        // n is added before 1 is taken off because the index is unsigned. With 4 items, item 0
        // gets (0 + 4 - 1) % 4 = 3 above it; a single item links to itself.
        engine::ui::Selectable* up = items[(i + n - 1) % n];
        engine::ui::Selectable* down = items[(i + 1) % n];
        auto link = [&](engine::ui::Selectable& control) {
            engine::ui::Navigation navigation = control.navigation;
            navigation.selectOnUp = up;
            navigation.selectOnDown = down;
            control.navigation = navigation;
        };
        link(*items[i]);
        // The other explicit controls of a row of several (the follow-us links) leave the row the same
        // way as its first.
        engine::GameObject* row = items[i]->gameObject();
        // The control may sit deeper in its row, so this climbs to the menu's direct child that
        // holds it.
        while (row->transform()->parent() && row->transform()->parent()->gameObject() != gameObject())
            row = row->transform()->parent()->gameObject();
        for (engine::ui::Selectable* control : row->GetComponentsInChildren<engine::ui::Selectable>())
            if (control != items[i] && control->interactable &&
                control->navigation.mode == engine::ui::Navigation::Mode::Explicit)
                link(*control);
    }
}
