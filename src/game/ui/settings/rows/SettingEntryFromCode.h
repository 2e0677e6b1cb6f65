#pragma once
// A row made in code by its panel: a title term, value terms and the `GameSettings` int key it
// writes. Terms the localisation lacks show as they are.

#include "game/ui/settings/rows/SettingEntry.h"

#include <string>
#include <vector>

class SettingEntryFromCode : public SettingEntry {
public:
    std::string titleRawStr;
    std::vector<std::string> valueArray;
    std::string key;

    int indexMax() const override { return int(valueArray.size()); }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    void UpdateLabel() override;
    void OnIndexChanged() override;
};
