/*
 * Shows one tag as a chip and reports clicks on it. A click only dispatches the wanted state; the
 * visuals and isSelected change when SetSelected is called.
 */
#include "Vesk.LD.Runtime/library/browse/LevelListPanelTagItem.h"

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/library/browse/LevelListPanel.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Text.h"

void LevelListPanelTagItem::SetTag(const std::string& tag) {
    tagData = tag;
    if (engine::ui::Text* label = tagLabel.Get())
        label->text = LevelListPanel::ShownTitle(LevelData::GetDisplayLevelName(tag));
}

void LevelListPanelTagItem::SetSelected(bool newState) {
    isSelected = newState;
    if (engine::GameObject* off = unSelectedVisual.Get())
        off->SetActive(!newState);
    if (engine::GameObject* on = selectedVisual.Get())
        on->SetActive(newState);
}

void LevelListPanelTagItem::OnSubmmit() {
    if (GameLauncher::InLoadingState)
        return;
    // Sends the raw tagData, not the label's converted text. A selected chip sends false, and
    // isSelected itself stays as it was.
    engine::Dispatch(this, LDEvent::LevelFolderTagChanged, tagData, !isSelected);
}
