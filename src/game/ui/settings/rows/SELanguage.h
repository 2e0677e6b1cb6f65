#pragma once
// The language row: one value per entry of the game's language list, shown by its own name; a step
// switches the game's language at once and tells the menus (LanguageChanged).

#include "game/ui/settings/rows/SettingEntry.h"

class SELanguage : public SettingEntry {
public:
    int indexMax() const override;
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    void OnIndexChanged() override;

private:
    void ShowName();
};
