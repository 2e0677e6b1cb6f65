#pragma once
// The Quick palette: the unit types picked last, newest first, at most 15
// (`LdDataManager::ToolSelectionHistory`, which the editor's preferences keep). Picking a type that
// is already listed moves it to the front; a 16th drops the oldest.

#include "Vesk.LD.Runtime/editor/ui/LdUnitToolView.h"

class LdRecentUnitToolView : public LdUnitToolView {
public:
    void Init() override;
    void OnUnitDraging(LdUnitUiButton* button) override;
    void OnUnitDragBegin(LdUnitUiButton* button) override;
    void OnUnitDragEnd(LdUnitUiButton* button) override;
    void OnUnitClicked(LdUnitUiButton* button) override;

    // One button per history entry, then the highlight.
    void UpdateButtons();
    void ReverseList();
    void ClearList();
    void OnSelectUnitType(UnitType type);
    void OnPickUnitTypeToBox(LdUnitUiButton* button);

protected:
    const engine::ListenerTable& Listeners() const override;
};
