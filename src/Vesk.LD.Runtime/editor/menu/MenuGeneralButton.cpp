/*
 * Fills the entry's texts and keeps the id of each click listener it adds, so that OnDestroy takes
 * just those off the button.
 */
#include "Vesk.LD.Runtime/editor/menu/MenuGeneralButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

void MenuGeneralButton::SetLabel(const std::string& text, bool bold) {
    engine::ui::Text* label = mainLabel.Get();
    if (!label)
        return;
    label->text = text;
    label->bold = bold;
    // Measured after the text and weight are set, and only ever widened: an entry 100 wide with a
    // label of 90 becomes 120, and a shorter label later leaves it at 120.
    if (engine::ui::RectTransform* rect = rectTransform.Get())
        rect->sizeDelta.x = std::max(rect->sizeDelta.x, label->preferredWidth() + labelPadding);
}

void MenuGeneralButton::SetSubLabel(const std::string& text) {
    if (engine::ui::Text* label = subLabel.Get())
        label->text = text;
}

void MenuGeneralButton::SetClickEvent(std::function<void()> action) {
    if (engine::ui::Button* button = mainButton.Get())
        listeners_.push_back(button->onClick.Add(std::move(action)));
}

void MenuGeneralButton::OnDestroy() {
    if (engine::ui::Button* button = mainButton.Get())
        for (int id : listeners_)
            button->onClick.Remove(id);
    listeners_.clear();
}
