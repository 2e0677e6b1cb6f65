#pragma once
// A toggle entry of the unit edit menu: the toggle's name over its current value. A click steps the
// value (modulo the number of values) through the menu, which records the step; a toggle without a
// key does nothing. A stored value outside the list shows as its number, and the next click goes to 0.

#include "Vesk.LD.Runtime/model/UnitMenuData.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

class UnitEditMenu;

class MenuToggleButton : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::ui::Text> mainLabel;
    engine::Ref<engine::ui::Text> subLabel;
    int toggleIndex = 0;
    int objectIndex = 0;
    engine::Ref<UnitEditMenu> editMenu;
    ToggleButtonData mainData;

    int length() const { return mainData.GetToggleCount(); }
    void Init(const ToggleButtonData& data, UnitEditMenu* menu, int inObjectIndex, int inToggleIndex);
    void UpdateVisual();
    // Bound to the button by the template.
    void OnClick();
    // For a toggle without a description (its own stepping does nothing): fixed labels and an action.
    void SetLabels(const std::string& label, const std::string& value);
    void SetClickEvent(std::function<void()> action);
    void OnDestroy() override;
    // The value's text: its entry of the list, or the number itself when the list has no such entry.
    static std::string ValueText(const ToggleButtonData& data, int value);

private:
    std::vector<int> listeners_;
};
