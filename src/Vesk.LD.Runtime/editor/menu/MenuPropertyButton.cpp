/*
 * Fills the entry's texts, shortening the sub-label by measured width, and ties clicks to the
 * index the entry holds.
 */
#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void MenuPropertyButton::SetLabel(const std::string& text, bool bold) {
    if (engine::ui::Text* label = mainLabel.Get()) {
        label->text = text;
        label->bold = bold;
    }
}

void MenuPropertyButton::SetSubLabel(const std::string& text) {
    engine::ui::Text* label = subLabel.Get();
    if (!label)
        return;
    label->text = text;
    const engine::ui::RectTransform* rect = label->gameObject()->GetComponent<engine::ui::RectTransform>();
    const float width = rect ? rect->sizeDelta.x : 0.0f;
    // Without a positive width there is nothing to fit the text to, so it stays whole, as does a
    // text that fits.
    if (width <= 0 || label->GetPreferredValues(text, 0).x <= width)
        return;
    // Wide glyphs: whole characters come off the end until the line fits the entry.
    std::string cut = text;
    while (!cut.empty()) {
        // Continuation bytes (10xxxxxx) come off here and their lead byte below, so the cut never
        // ends inside a UTF-8 character: of C3 A9, the A9 goes first, then the C3.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        if (!cut.empty())
            cut.pop_back();
        if (label->GetPreferredValues(cut + "...", 0).x <= width)
            break;
    }
    // If no length fits, the loop ends with nothing left and the line shows the dots alone.
    label->text = cut + "...";
}

void MenuPropertyButton::SetClickEvent(std::function<void(int)> action) {
    engine::ui::Button* button = mainButton.Get();
    if (!button)
        return;
    const engine::Ref<MenuPropertyButton> self(this);
    // The listener looks the entry up again at each click and does nothing once it no longer
    // resolves.
    listeners_.push_back(button->onClick.Add([self, action = std::move(action)] {
        if (const MenuPropertyButton* entry = self.Get())
            action(entry->index);
    }));
}

void MenuPropertyButton::OnDestroy() {
    if (engine::ui::Button* button = mainButton.Get())
        for (int id : listeners_)
            button->onClick.Remove(id);
    listeners_.clear();
}
