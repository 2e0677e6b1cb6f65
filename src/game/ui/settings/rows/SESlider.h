#pragma once
// A slider that joins the settings rows: initialised by its panel like a row, its arrows shown while
// it is selected, a press on an arrow stepping it by a tenth (the side told by the press's x on the
// slider), other presses and drags moving it as any slider.

#include "game/ui/settings/rows/IGameGUIPanel.h"
#include "game/ui/settings/rows/ISettingEntry.h"

#include "engine/ui/Slider.h"

#include <vector>

class SwappaleGui;

class SESlider : public engine::ui::Slider, public ISettingEntry {
public:
    std::vector<engine::Ref<engine::GameObject>> arrowGos;
    bool isDarkMode = false;
    std::vector<engine::Ref<SwappaleGui>> swappaleGuis;
    engine::Ref<engine::ui::RectTransform> thisRect;
    float initValue = 0;

    bool ValueChanged() const override { return initValue != value(); }
    bool isActiveAndEnabled() const override { return Component::isActiveAndEnabled(); }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    void Apply() override {}
    void UpdateLabel() override {}
    IGameGUIPanel* guiPanel() const;

    void OnLeft();
    void OnRight();
    bool IsClickOnArrows(const engine::ui::PointerEventData& data) const;
    void HandleArrowClick(const engine::ui::PointerEventData& data);

    void OnSelect(engine::ui::BaseEventData& data) override;
    void OnDeselect(engine::ui::BaseEventData& data) override;
    void OnPointerEnter(engine::ui::PointerEventData& data) override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;

private:
    void ShowArrows(bool shown);
    engine::Ref<engine::Component> guiPanel_;
    bool pressOnArrows_ = false;
};
