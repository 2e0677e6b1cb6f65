/*
 * Fills one row of palette buttons from a catalogue group and keeps the highlight on the type
 * chosen last, whoever sent the selection event. Drags and clicks go to the helpers shared with
 * the base palette.
 */
#include "Vesk.LD.Runtime/editor/ui/LdFixUnitToolView.h"

#include "Vesk.LD.Runtime/model/LDEvent.h"

const engine::ListenerTable& LdFixUnitToolView::Listeners() const {
    static const engine::ListenerTable table = PaletteListeners({
        engine::On<&LdFixUnitToolView::OnSelectUnitType>("OnSelectUnitType", {LDEvent::SelectUnitType}),
    });
    return table;
}

void LdFixUnitToolView::OnUnitDraging(LdUnitUiButton* /*button*/) {}

void LdFixUnitToolView::OnUnitDragBegin(LdUnitUiButton* button) {
    BeginDrag(button);
}

void LdFixUnitToolView::OnUnitDragEnd(LdUnitUiButton* button) {
    EndDrag(button);
}

void LdFixUnitToolView::OnUnitClicked(LdUnitUiButton* button) {
    SelectOnClick(button);
}

void LdFixUnitToolView::SetData(const std::string& groupTitle, const std::vector<ToolOrderEntry>& list) {
    Init();
    title = groupTitle;
    SetButtonCount(static_cast<int>(list.size()));
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        SetButtonData(i, list[i].type);
    // Comes last because the highlight depends on the types the buttons have just been given.
    UpdateSelected();
}

void LdFixUnitToolView::OnSelectUnitType(UnitType type) {
    selectType = type;
    UpdateSelected();
}
