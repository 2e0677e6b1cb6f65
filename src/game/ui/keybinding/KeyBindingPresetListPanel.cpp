/*
 * Keeps the presets as two lists matched by index. Show fills them, and the base list's
 * index-based calls read labels and the current entry from them and turn a clicked index back into
 * a preset number.
 */
#include "game/ui/keybinding/KeyBindingPresetListPanel.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"

#include <algorithm>

void KeyBindingPresetListPanel::Show(std::vector<int> presetNumbers, std::vector<std::string> presetLabels,
                                     int currentPreset) {
    numbers = std::move(presetNumbers);
    labels = std::move(presetLabels);
    // Cut or padded so one index fits both lists: 3 numbers with 2 labels give an empty third
    // label.
    labels.resize(numbers.size());
    current = currentPreset;
    hasInit = false;
    gameObject()->SetActive(true);
}

void KeyBindingPresetListPanel::SetMenu(engine::ui::Text* textLabel, int index) {
    if (textLabel && index >= 0 && index < int(labels.size()))
        textLabel->text = labels[size_t(index)];
}

int KeyBindingPresetListPanel::CurrentChoice() const {
    auto it = std::find(numbers.begin(), numbers.end(), current);
    // With numbers 4, 7, 9: current 7 gives 1, current 5 gives 0.
    return it == numbers.end() ? (numbers.empty() ? -1 : 0) : int(it - numbers.begin());
}

void KeyBindingPresetListPanel::OnMenuClick(int index) {
    if (index < 0 || index >= int(numbers.size()))
        return;
    const int number = numbers[size_t(index)];
    Close();
    GameUtil::Dispatch(this, GameEvent::KeyBindingPresetChanged, number);
}
