#pragma once
// The browse screen's main panel: the levels of the opened folder. So far it only comes and goes
// with its object; the grid of level cells, the tag filter, the sorting and the cell menu are still
// to be built here, and its refresh is the place they fill in.

#include "engine/async/Task.h"
#include "engine/core/Component.h"

class LevelListPanel : public engine::Behaviour {
public:
    // Rebuilds the list from the opened folder; with keepScrolling the scroll position stays.
    engine::Task<> UpdatePanelAsync(bool keepScrolling);
    void HideLevelCellMenu();
    // After a save the list starts again at its top instead of at the cell last entered.
    void ClearRecoverCellSelection();
};
