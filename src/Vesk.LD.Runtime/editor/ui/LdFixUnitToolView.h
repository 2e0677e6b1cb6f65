#pragma once
// The fixed palette: the unit types of one catalogue group, shown for the tab of that group.

#include "Vesk.LD.Runtime/editor/ui/LdUnitToolView.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"

class LdFixUnitToolView : public LdUnitToolView {
public:
    std::string title;

    void OnUnitDraging(LdUnitUiButton* button) override;
    void OnUnitDragBegin(LdUnitUiButton* button) override;
    void OnUnitDragEnd(LdUnitUiButton* button) override;
    void OnUnitClicked(LdUnitUiButton* button) override;

    void SetData(const std::string& groupTitle, const std::vector<ToolOrderEntry>& list);
    void OnSelectUnitType(UnitType type);

protected:
    const engine::ListenerTable& Listeners() const override;
};
