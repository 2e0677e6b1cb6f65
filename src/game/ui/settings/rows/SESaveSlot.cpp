/*
 * Builds a label for each slot when the row is initialised, then shows the one for the slot in
 * use. The progress read from a slot's save file decides between the two label formats.
 */
#include "game/ui/settings/rows/SESaveSlot.h"

#include "game/services/GameProgress.h"
#include "game/services/GameProgressData.h"
#include "game/services/GameSettings.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <exception>

void SESaveSlot::OnInit(bool darkMode, IGameGUIPanel* panel) {
    SettingEntry::OnInit(darkMode, panel);
    // The setting counts slots from 1 and the row from 0: slot 3 gives index 2.
    currentSelectdIndex = initSelectdIndex = GameSettings::instance()->SaveSlotIndex - 1;
    std::string title;
    if (auto* label = titleLabel.Get())
        title = label->text;
    showOptions.clear();
    for (int slot = 1; slot <= int(saveSlotShowOptions.size()); ++slot) {
        // A negative value means no progress is known, and it stays if there is no file or reading
        // throws; 0 is real progress and prints as 0.0%.
        float percentage = -1;
        // A slot that cannot be read is labelled without its progress; the rows after it still are.
        try {
            if (auto file = GameProgress::GetSaveFile(slot))
                percentage = GameProgressData::GetProgressPercentageFromCache(*file);
        } catch (const std::exception& e) {
            engine::Log::Warning("Save Slot: slot {} cannot be read: {}", slot, e.what());
        }
        // Progress is a fraction, so 0.457 is shown as 45.7%.
        if (percentage >= 0)
            showOptions.push_back(fmt::format(SAVE_SLOT_FORMAT_2, title, slot, percentage * 100));
        else
            showOptions.push_back(fmt::format(SAVE_SLOT_FORMAT_1, title, slot));
    }
    if (currentSelectdIndex >= 0 && currentSelectdIndex < int(showOptions.size())) {
        if (auto* label = valueLabel.Get())
            label->text = showOptions[size_t(currentSelectdIndex)];
        engine::Log::Info("Save Slot: {}", showOptions[size_t(currentSelectdIndex)]);
    }
}
