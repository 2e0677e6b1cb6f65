#pragma once
// One row of a settings panel: a title, a value stepped left and right through `indexMax` values with
// wrap-around, left and right arrows, and looks that follow selection and presses. Selecting a row
// (other than by a moving pointer) scrolls its panel to it. Every row kind writes its setting the
// moment the index changes.

#include "game/ui/settings/rows/IGameGUIPanel.h"
#include "game/ui/settings/rows/ISettingEntry.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <string>
#include <vector>

class SettingEntryStateHandler;
class SwappaleGui;

class SettingEntry : public engine::ui::Selectable,
                     public ISettingEntry,
                     public engine::ui::PointerClickHandler,
                     public engine::ui::SubmitHandler {
public:
    static constexpr const char* TOGGLE_ON = "game settings/setting toggle on";
    static constexpr const char* TOGGLE_OFF = "game settings/setting toggle off";
    // The labels of a disabled row.
    static constexpr engine::Color kDisabledLabelColor{0.717f, 0.717f, 0.717f, 1};

    bool isDarkMode = false;
    bool shouldFocusInScroll = true;
    engine::Ref<engine::ui::Text> titleLabel;
    engine::Ref<engine::ui::Text> valueLabel;
    int currentSelectdIndex = 0;
    int initSelectdIndex = 0;
    engine::Ref<SettingEntryStateHandler> stateHandler;
    std::vector<engine::Ref<SwappaleGui>> swappaleGuis;
    engine::Ref<engine::ui::RectTransform> thisRect;
    int64_t DeselectFrame = -1;

    virtual int indexMax() const { return 0; }
    void OnInit(bool isDarkMode, IGameGUIPanel* guiPanel) override;
    virtual void OnLeft();
    virtual void OnRight();
    void Apply() override {}
    void UpdateLabel() override {}
    virtual void OnIndexChanged() {}
    void OnPointerClick(engine::ui::PointerEventData& data) override;
    // Only the kinds that react to the submit action override it.
    void OnSubmit() override {}

    bool ValueChanged() const override { return currentSelectdIndex != initSelectdIndex; }
    bool isActiveAndEnabled() const override { return Component::isActiveAndEnabled(); }
    void SaveIndex() { initSelectdIndex = currentSelectdIndex; }
    void TriggerByDirection(bool isLeft);
    void UpdateSwappaleGui(bool isPressed, bool isDarkMode);
    void DisableSwappaleGui(bool isDisabled);
    static std::string GetToggleString(int index);
    // Wires the row from its children "Title", "Value", "Arrow L" and "Arrow R", and gathers its
    // look parts.
    void FindComponents();
    IGameGUIPanel* guiPanel() const;

    void OnSelect(engine::ui::BaseEventData& data) override;
    // The selection looks and scroll focus; `data` null stands for a selection with no event.
    void SelectLooks(const engine::ui::BaseEventData* data);
    void OnDeselect(engine::ui::BaseEventData& data) override;
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnPointerEnter(engine::ui::PointerEventData& data) override;

protected:
    void ClampIndex();
    // Both indices to the value, then the label.
    void InitIndex(int index);
    // Scrolls the panel to this row (first child: the top, last: the bottom).
    void ScrollFocus();
    // The look parts among the children, told whether the row is selected now.
    void CollectLooks();

private:
    engine::Ref<engine::Component> guiPanel_;
};
