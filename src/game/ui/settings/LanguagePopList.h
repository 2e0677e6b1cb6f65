#pragma once
// The language picker: one entry per language of the game's list, shown by its own name, the current
// language selected. A choice switches the language, tells the menus (LanguageChanged) and closes;
// the settings file is written whenever the list goes away.

#include "game/ui/settings/ZuriPopList.h"

#include <string>
#include <utility>
#include <vector>

class LanguagePopList : public ZuriPopList {
public:
    std::vector<std::pair<std::string, std::string>> languagePair;

    void SetMenu(engine::ui::Text* textLabel, int index) override;
    void OnMenuClick(int index) override;
    using ZuriPopList::OnMenuClick;
    void OnDisable() override;

protected:
    void PrepareChoices() override;
    int ChoiceCount() const override { return int(languagePair.size()); }
    int CurrentChoice() const override;
};
