#include "Vesk.LD.Runtime/library/browse/LevelCartridgePanel.h"

engine::Task<> LevelCartridgePanel::UpdatePanelAsync() {
    co_return;
}
