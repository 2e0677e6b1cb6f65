/*
 * Numbers the tab buttons by their place in the list and highlights the one whose number
 * SelectToolTab carries. Start gives each button the index it later sends on a click, and the same
 * index decides the highlight when the event arrives.
 */
#include "Vesk.LD.Runtime/editor/ui/LdToolTabUi.h"

#include "Vesk.LD.Runtime/editor/ui/LdToolTabUiButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/ui/Text.h"

const engine::ListenerTable& LdToolTabUi::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&LdToolTabUi::OnSelectToolTab>("OnSelectToolTab", {LDEvent::SelectToolTab}),
    };
    return table;
}

void LdToolTabUi::Start() {
    for (int i = 0; i < static_cast<int>(tabUiButtons.size()); ++i) {
        LdToolTabUiButton* button = tabUiButtons[i].Get();
        // A gap keeps its place: with entry 1 missing, entry 2 still gets index 2 and the text
        // "Misc".
        if (!button)
            continue;
        button->main = this;
        button->index = i;
        // A button past the last tab text gets an empty label.
        if (engine::ui::Text* label = button->mainLabel.Get())
            label->text = GetTabString(i).value_or(std::string());
    }
}

// An index that no button has, such as -1, leaves every tab unselected.
void LdToolTabUi::OnSelectToolTab(int index) {
    for (const auto& ref : tabUiButtons)
        if (LdToolTabUiButton* button = ref.Get())
            button->SetSelected(button->index == index);
}

int LdToolTabUi::GetTabIndex(std::string_view text) {
    for (int i = 0; i < static_cast<int>(TABS.size()); ++i)
        if (text == TABS[i])
            return i;
    return -1;
}

std::optional<std::string> LdToolTabUi::GetTabString(int index) {
    if (index < 0 || index >= static_cast<int>(TABS.size()))
        return std::nullopt;
    return std::string(TABS[index]);
}
