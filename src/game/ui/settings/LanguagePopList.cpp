/*
 * Fills the list from GameSettings::LanguageList and works by index into languagePair, so an index
 * means the same entry for drawing, selecting and choosing.
 */
#include "game/ui/settings/LanguagePopList.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/GameSettings.h"

void LanguagePopList::PrepareChoices() {
    languagePair.clear();
    for (const LanguageEntry& entry : GameSettings::LanguageList)
        languagePair.emplace_back(entry.key, entry.displayName);
}

int LanguagePopList::CurrentChoice() const {
    const std::string& current = GameSettings::instance()->LanguageKey;
    for (size_t i = 0; i < languagePair.size(); ++i)
        if (languagePair[i].first == current)
            return int(i);
    // A stored key that the list lacks gives no index at all.
    return -1;
}

void LanguagePopList::SetMenu(engine::ui::Text* textLabel, int index) {
    if (textLabel && index >= 0 && index < int(languagePair.size()))
        textLabel->text = languagePair[size_t(index)].second;
}

void LanguagePopList::OnMenuClick(int index) {
    if (index < 0 || index >= int(languagePair.size()))
        return;
    // The language is switched before the event goes out, because listeners such as
    // MainSettingPanel relabel their rows on it.
    GameSettings::instance()->SetLanguage(languagePair[size_t(index)].first);
    GameUtil::Dispatch(this, GameEvent::LanguageChanged);
    Close();
}

void LanguagePopList::OnDisable() {
    if (GameSettings::HasInstance())
        GameSettings::instance()->SaveSettings();
}
