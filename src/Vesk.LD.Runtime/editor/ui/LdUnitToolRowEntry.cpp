/*
 * Fills one row of the tool bar from a catalogue group and turns clicks on its buttons into editor
 * events; a slot whose type is None sends nothing.
 */
#include "Vesk.LD.Runtime/editor/ui/LdUnitToolRowEntry.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "engine/ui/Text.h"

void LdUnitToolRowEntry::OnUnitClicked(LdUnitUiButton* button) {
    if (!button || button->type == UnitType::None)
        return;
    GameUtil::Dispatch(this, LDEvent::PickUnitTypeToBox, button);
}

void LdUnitToolRowEntry::OnUnitRightClicked(LdUnitUiButton* button) {
    if (!button || button->type == UnitType::None)
        return;
    GameUtil::Dispatch(this, LDEvent::SelectUnitType, button->type);
    GameUtil::Dispatch(this, LDEvent::ToolViewExpand, false);
}

void LdUnitToolRowEntry::SetData(const std::string& title, const std::vector<ToolOrderEntry>& list) {
    Init();
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = title;
    // The count comes first because SetButtonData ignores an index that has no button yet; a list
    // shorter than the last one hides the surplus.
    SetButtonCount(static_cast<int>(list.size()));
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        SetButtonData(i, list[i].type);
}
