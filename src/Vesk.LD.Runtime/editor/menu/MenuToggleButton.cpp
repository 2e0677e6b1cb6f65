/*
 * Shows a toggle's value and steps it on a click. The entry keeps the value in toggleIndex:
 * OnClick works out the next one, offers it to UnitEditMenu::OnClickToggle and stores it just when
 * the menu accepts. An entry with fixed labels acts through SetClickEvent instead.
 */
#include "Vesk.LD.Runtime/editor/menu/MenuToggleButton.h"

#include "Vesk.LD.Runtime/editor/menu/UnitEditMenu.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void MenuToggleButton::Init(const ToggleButtonData& data, UnitEditMenu* menu, int inObjectIndex,
                            int inToggleIndex) {
    mainData = data;
    editMenu = menu;
    objectIndex = inObjectIndex;
    toggleIndex = inToggleIndex;
    if (engine::ui::Text* label = mainLabel.Get())
        label->text = mainData.menuString;
    // Comes last, as it reads the data and the index stored above.
    UpdateVisual();
}

std::string MenuToggleButton::ValueText(const ToggleButtonData& data, int value) {
    // Both bounds are checked before the cast, so a negative value cannot turn into a huge index.
    if (value >= 0 && value < data.GetToggleCount())
        return data.toggleString[size_t(value)];
    // A file may hold any number; it is shown as it is rather than read past the list.
    return std::to_string(value);
}

void MenuToggleButton::UpdateVisual() {
    if (engine::ui::Text* label = subLabel.Get())
        label->text = ValueText(mainData, toggleIndex);
}

void MenuToggleButton::OnClick() {
    // Returns before UpdateVisual, so labels given by SetLabels are not overwritten.
    if (mainData.key.empty())
        return;
    // A value outside the list (a stored number past the menu) starts again at the first.
    int next = toggleIndex + 1;
    // With three values, 1 goes to 2 and 2 goes back to 0; a stored 7 gives 8 and so 0 as well.
    if (next >= length() || next < 0)
        next = 0;
    UnitEditMenu* menu = editMenu.Get();
    // The menu refuses when it has no selected unit, and the value then stays as it was.
    if (menu && menu->OnClickToggle(mainData.key, next))
        toggleIndex = next;
    UpdateVisual();
}

void MenuToggleButton::SetLabels(const std::string& label, const std::string& value) {
    if (engine::ui::Text* main = mainLabel.Get())
        main->text = label;
    if (engine::ui::Text* sub = subLabel.Get())
        sub->text = value;
}

void MenuToggleButton::SetClickEvent(std::function<void()> action) {
    if (engine::ui::Button* button = mainButton.Get())
        listeners_.push_back(button->onClick.Add(std::move(action)));
}

void MenuToggleButton::OnDestroy() {
    if (engine::ui::Button* button = mainButton.Get())
        for (int id : listeners_)
            button->onClick.Remove(id);
    listeners_.clear();
}
