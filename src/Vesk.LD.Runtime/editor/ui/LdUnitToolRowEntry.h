#pragma once
// One row of the full tool bar: a catalogue group's title and its unit types. A click puts the type
// at the front of the Quick palette; a right click selects it and collapses the bar.

#include "Vesk.LD.Runtime/editor/ui/LdUnitToolView.h"
#include "Vesk.LD.Runtime/model/UnitSettings.h"

namespace engine::ui {
class Text;
}

class LdUnitToolRowEntry : public LdUnitToolView {
public:
    engine::Ref<engine::ui::Text> mainLabel;

    void OnUnitClicked(LdUnitUiButton* button) override;
    void OnUnitRightClicked(LdUnitUiButton* button) override;

    void SetData(const std::string& title, const std::vector<ToolOrderEntry>& list);
};
