#include "game/ui/keybinding/KeyBindingCell.h"

#include "engine/core/Time.h"
#include "game/ui/keybinding/KeyBindingPanel.h"

#include <algorithm>
#include <cmath>

void KeyBindingCell::OnClick() {
    if (KeyBindingPanel* owner = panel.Get())
        owner->OnKeyBindingStartListening(*this);
}

void KeyBindingCell::SetTexts(const std::string& first, const std::string& second) {
    text_ = first.empty() ? second : second.empty() ? first : first + "  " + second;
    if (!listening_)
        if (auto* text = label.Get())
            text->text = text_;
}

void KeyBindingCell::SetInBinding(bool listening) {
    listening_ = listening;
    startedAt_ = engine::Time::unscaledTime();
    dots_ = listening ? 1 : 0;
    if (auto* text = label.Get())
        text->text = listening ? std::string(size_t(dots_), '.') : text_;
}

void KeyBindingCell::Update() {
    if (!listening_ || dots_ >= kMaxDots)
        return;
    const int due = std::min(
        kMaxDots, 1 + int(std::floor((engine::Time::unscaledTime() - startedAt_) / kDotSeconds + 1e-9)));
    if (due == dots_)
        return;
    dots_ = due;
    if (auto* text = label.Get())
        text->text = std::string(size_t(dots_), '.');
}
