#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

std::vector<engine::ui::Selectable*> MenuOrderUpdater::CollectItems() const {
    std::vector<engine::ui::Selectable*> items;
    for (const auto& child : gameObject()->children()) {
        if (!child->activeInHierarchy())
            continue;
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
        engine::ui::Navigation navigation = items[i]->navigation;
        navigation.selectOnUp = items[(i + n - 1) % n];
        navigation.selectOnDown = items[(i + 1) % n];
        items[i]->navigation = navigation;
    }
}
