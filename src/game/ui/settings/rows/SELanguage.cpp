/*
 * Maps the current language to an index in the language list and back. OnInit finds the index by
 * key and records it as the starting value; a step shows the new name, hands the key to the
 * settings and then dispatches the event.
 */
#include "game/ui/settings/rows/SELanguage.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/GameSettings.h"

#include "engine/text/Localization.h"

int SELanguage::indexMax() const {
    return int(GameSettings::LanguageList.size());
}

void SELanguage::ShowName() {
    // An index outside the list leaves the label's text as it is.
    if (auto* label = valueLabel.Get())
        if (currentSelectdIndex >= 0 && currentSelectdIndex < indexMax())
            label->text = GameSettings::LanguageList[size_t(currentSelectdIndex)].displayName;
}

void SELanguage::OnInit(bool darkMode, IGameGUIPanel* panel) {
    SettingEntry::OnInit(darkMode, panel);
    // The current language is read just below, so localization has to be up first.
    if (!engine::Localization::initialized())
        engine::Localization::Initialize();
    const std::string& current = engine::Localization::CurrentLanguage();
    // A language missing from the list leaves the index where it was.
    int index = currentSelectdIndex;
    for (size_t i = 0; i < GameSettings::LanguageList.size(); ++i)
        if (current == GameSettings::LanguageList[i].key)
            index = int(i);
    currentSelectdIndex = initSelectdIndex = index;
    ShowName();
}

void SELanguage::OnIndexChanged() {
    ShowName();
    GameSettings::instance()->SetLanguage(GameSettings::LanguageList[size_t(currentSelectdIndex)].key);
    GameUtil::Dispatch(this, GameEvent::LanguageChanged);
}
