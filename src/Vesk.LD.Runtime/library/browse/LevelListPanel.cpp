#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"

engine::Task<> LevelListPanel::UpdatePanelAsync(bool /*keepScrolling*/) {
    co_return;
}

void LevelListPanel::HideLevelCellMenu() {}

void LevelListPanel::ClearRecoverCellSelection() {}
