#pragma once
// The save-slot row: one value per slot shown, each labelled with the title text, the slot number and
// the slot's progress ("Slot 2 (45.7%)"); a slot without a progress record, or whose file cannot be
// read, is labelled without the percentage.

#include "game/ui/settings/rows/SettingEntry.h"

#include <string>
#include <vector>

class SESaveSlot : public SettingEntry {
public:
    std::vector<std::string> saveSlotShowOptions;
    std::vector<std::string> showOptions;
    static constexpr const char* SAVE_SLOT_FORMAT_1 = "{0} {1}";
    static constexpr const char* SAVE_SLOT_FORMAT_2 = "{0} {1} ({2:.1f}%)";

    int indexMax() const override { return int(saveSlotShowOptions.size()); }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
};
