/*
 * Shows the shared selection history as a row of buttons and lets the player reverse, clear or
 * extend it. Each of these changes the list in LdDataManager first and then calls UpdateButtons,
 * which fills the row from that list again. A selection event moves only the highlight; the pick
 * event is what reorders the history.
 */
#include "Vesk.LD.Runtime/editor/ui/LdRecentUnitToolView.h"

#include "Vesk.LD.Runtime/editor/ui/LdUnitUiButton.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"

#include <algorithm>

const engine::ListenerTable& LdRecentUnitToolView::Listeners() const {
    static const engine::ListenerTable table = PaletteListeners({
        engine::On<&LdRecentUnitToolView::OnSelectUnitType>("OnSelectUnitType", {LDEvent::SelectUnitType}),
        engine::On<&LdRecentUnitToolView::OnPickUnitTypeToBox>("OnPickUnitTypeToBox",
                                                               {LDEvent::PickUnitTypeToBox}),
    });
    return table;
}

void LdRecentUnitToolView::Init() {
    LdUnitToolView::Init();
    // Set before UpdateButtons, which ends by refreshing the highlight from it.
    selectType = LdDataManager::GetDefaultSelectTool();
    UpdateButtons();
    ScrollToStart();
}

void LdRecentUnitToolView::OnUnitDraging(LdUnitUiButton* /*button*/) {}

void LdRecentUnitToolView::OnUnitDragBegin(LdUnitUiButton* button) {
    BeginDrag(button);
}

void LdRecentUnitToolView::OnUnitDragEnd(LdUnitUiButton* button) {
    EndDrag(button);
}

void LdRecentUnitToolView::OnUnitClicked(LdUnitUiButton* button) {
    SelectOnClick(button);
}

void LdRecentUnitToolView::UpdateButtons() {
    const std::vector<UnitType>& history = LdDataManager::ToolSelectionHistory;
    SetButtonCount(static_cast<int>(history.size()));
    for (int i = 0; i < static_cast<int>(history.size()); ++i)
        SetButtonData(i, history[i]);
    UpdateSelected();
}

// Reverses the stored history itself, not just the view, so later picks build on the new order.
void LdRecentUnitToolView::ReverseList() {
    std::reverse(LdDataManager::ToolSelectionHistory.begin(), LdDataManager::ToolSelectionHistory.end());
    UpdateButtons();
    ScrollToStart();
}

void LdRecentUnitToolView::ClearList() {
    LdDataManager::ToolSelectionHistory.clear();
    UpdateButtons();
    ScrollToStart();
}

void LdRecentUnitToolView::OnSelectUnitType(UnitType type) {
    selectType = type;
    UpdateSelected();
}

void LdRecentUnitToolView::OnPickUnitTypeToBox(LdUnitUiButton* button) {
    // An empty slot stands for no type; it never enters the history.
    if (!button || button->type == UnitType::None)
        return;
    std::vector<UnitType>& history = LdDataManager::ToolSelectionHistory;
    // Removing the type before inserting it keeps it from being listed twice: [A, B, C] with C
    // picked becomes [C, A, B].
    history.erase(std::remove(history.begin(), history.end(), button->type), history.end());
    history.insert(history.begin(), button->type);
    if (static_cast<int>(history.size()) > LdDataManager::ToolSelectionHistoryMax)
        history.resize(LdDataManager::ToolSelectionHistoryMax);
    UpdateButtons();
    ScrollToStart();
    // After the refill the front button carries the picked type, so the call goes to it and not to
    // the button passed in.
    if (!buttonList.empty())
        if (LdUnitUiButton* first = buttonList.front().Get())
            first->PlayGetUnit();
}
