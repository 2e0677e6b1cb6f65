#pragma once
// The resolution row: the display's sizes, each once (refresh rates folded), labelled "W x H"; a
// click or a submit opens the resolution list unless it is already shown.

#include "game/ui/settings/rows/SettingEntry.h"

#include "engine/math/VectorInt.h"

#include <string>
#include <vector>

class ResolutionPopList;

class SEResolution : public SettingEntry {
public:
    engine::Ref<ResolutionPopList> resolutionPopList;
    std::vector<engine::Vector2Int> resolutions;
    std::vector<std::string> resolutionsStrings;
    static constexpr const char* resolutionFormat = "{} x {}";

    int indexMax() const override { return int(resolutions.size()); }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    void UpdateLabel() override;
    void OnSubmit() override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

    // Sizes the display reports that are not positive or already listed are left out; with none
    // left, the current window size stands alone.
    void GetUniqueResolutions();
    void UpdateIndexAndLabel(bool useSetting);
    void ShowPop();
};
