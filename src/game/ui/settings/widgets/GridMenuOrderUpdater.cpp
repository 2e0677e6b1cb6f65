/*
 * Rebuilds explicit links for the collected items from their index, row and column. Each item's
 * navigation is copied, changed and stored back, and without items or a grid layout the links stay
 * as they were.
 */
#include "game/ui/settings/widgets/GridMenuOrderUpdater.h"

#include "engine/core/Log.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

engine::ui::Selectable*
GridMenuOrderUpdater::GetWrappedSelectable(int index,
                                           const std::vector<engine::ui::Selectable*>& selectables) {
    // The list must not be empty. `%` keeps the sign in C++, hence the added n: index -1 of 5
    // gives (5 - 1) % 5 = 4.
    const int n = int(selectables.size());
    return selectables[size_t((n + index % n) % n)];
}

void GridMenuOrderUpdater::Refresh() {
    auto items = CollectItems();
    const int n = int(items.size());
    if (n == 0)
        return;
    auto* grid = gridLayout.Get();
    if (!grid) {
        engine::Log::Warning("GridMenuOrderUpdater {}: no grid layout", gameObject()->name);
        return;
    }
    const int c = std::max(1, grid->constraintCount);
    const int rows = (n + c - 1) / c;
    const int last = rows - 1;
    for (int i = 0; i < n; ++i) {
        const int b = i / c, j = i % c;
        engine::ui::Navigation navigation = items[size_t(i)]->navigation;
        navigation.selectOnUp = b < 1 ? GetWrappedSelectable(n + j - c, items) : items[size_t(i - c)];
        // A short last row can push the target past the end: with 7 items in 3 columns, item 4
        // asks for 7 and wraps to 0.
        navigation.selectOnDown = b < last ? GetWrappedSelectable(j + c * (b + 1), items) : items[size_t(j)];
        navigation.selectOnLeft = GetWrappedSelectable(i - 1, items);
        navigation.selectOnRight = GetWrappedSelectable(i + 1, items);
        navigation.mode = engine::ui::Navigation::Mode::Explicit;
        items[size_t(i)]->navigation = navigation;
    }
}
