#pragma once
// Links a grid menu's controls, read row by row with the column count of its grid layout: up and down
// move a row (wrapping into the other end of the list), left and right move one item through the
// rows, the first and the last item meeting. Navigation becomes explicit; the wrap flag is kept.

#include "game/ui/settings/widgets/MenuOrderUpdater.h"

#include "engine/ui/GridLayoutGroup.h"

class GridMenuOrderUpdater : public MenuOrderUpdater {
public:
    engine::Ref<engine::ui::GridLayoutGroup> gridLayout;

    void Refresh() override;
    // Item k taken modulo the count into 0 … n−1.
    static engine::ui::Selectable*
    GetWrappedSelectable(int index, const std::vector<engine::ui::Selectable*>& selectables);
};
