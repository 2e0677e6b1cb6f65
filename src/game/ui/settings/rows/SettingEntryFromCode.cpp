/*
 * Reads a stored int as the row's index, shows the terms for it, and writes each new index back
 * under the same key.
 */
#include "game/ui/settings/rows/SettingEntryFromCode.h"

#include "game/services/GameSettings.h"

#include "engine/text/Localization.h"

namespace {
std::string TermOrSelf(const std::string& term) {
    std::string out;
    return engine::Localization::TryTranslate(term, out) ? out : term;
}
} // namespace

void SettingEntryFromCode::OnInit(bool darkMode, IGameGUIPanel* panel) {
    SettingEntry::OnInit(darkMode, panel);
    int index = GameSettings::instance()->GetIntByKey(key);
    // An unknown key answers -1: the row shows its first value.
    if (index < 0 || index >= indexMax())
        index = 0;
    // Both indices take this value, so a corrected row counts as unchanged. With three values, a
    // stored 3 becomes 0, and this method writes nothing back.
    InitIndex(index);
}

void SettingEntryFromCode::UpdateLabel() {
    if (auto* title = titleLabel.Get())
        title->text = TermOrSelf(titleRawStr);
    if (auto* value = valueLabel.Get())
        if (currentSelectdIndex >= 0 && currentSelectdIndex < indexMax())
            value->text = TermOrSelf(valueArray[size_t(currentSelectdIndex)]);
}

void SettingEntryFromCode::OnIndexChanged() {
    UpdateLabel();
    GameSettings::instance()->SetIntByKey(key, currentSelectdIndex);
}
