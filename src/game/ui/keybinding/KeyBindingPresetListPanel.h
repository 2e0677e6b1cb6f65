#pragma once
// The key-binding page's preset picker: the preset numbers offered with their labels, spawned anew at
// every opening (custom presets come and go), the current one selected; a choice sends
// KeyBindingPresetChanged with its number and closes the list.

#include "game/ui/settings/ZuriPopList.h"

#include <string>
#include <vector>

class KeyBindingPresetListPanel : public ZuriPopList {
public:
    std::vector<int> numbers;
    std::vector<std::string> labels;
    int current = 1;

    void Show(std::vector<int> presetNumbers, std::vector<std::string> presetLabels, int currentPreset);
    void SetMenu(engine::ui::Text* textLabel, int index) override;
    void OnMenuClick(int index) override;
    using ZuriPopList::OnMenuClick;

protected:
    int ChoiceCount() const override { return int(numbers.size()); }
    // The current preset's entry, or the first when it is not offered.
    int CurrentChoice() const override;
};
