#include "Vesk.LD.Runtime/editor/menu/MenuPropertyButton.h"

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
    if (engine::ui::Text* label = subLabel.Get())
        label->text = text;
}

void MenuPropertyButton::SetClickEvent(std::function<void(int)> action) {
    engine::ui::Button* button = mainButton.Get();
    if (!button)
        return;
    const engine::Ref<MenuPropertyButton> self(this);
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
