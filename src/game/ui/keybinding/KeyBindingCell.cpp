/*
 * Keeps the state of one binding cell and draws it into two labels. listening_ and selected_
 * together decide whether the confirm hint shows, while playing_ decides whether the main label
 * shows dots or the stored glyph text. Update only advances the dots, and a click is passed on as
 * an event.
 */
#include "game/ui/keybinding/KeyBindingCell.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputMapping.h"
#include "game/characters/ButtonPromptManager.h"
#include "game/characters/ZuriInputManager.h"
#include "game/ui/keybinding/KeyBindingPanel.h"

#include <algorithm>
#include <cmath>

void KeyBindingCell::OnClick() {
    GameUtil::Dispatch(this, GameEvent::KeyBindingStartListening, this);
}

void KeyBindingCell::SetTexts(const std::string& first, const std::string& second) {
    // While the dots play, the new text is only stored; StopInBinding shows it.
    text_ = first.empty() ? second : second.empty() ? first : first + "  " + second;
    if (!playing_)
        ShowLabel();
}

void KeyBindingCell::ShowLabel() {
    if (auto* text = label.Get())
        text->text = playing_ ? std::string(size_t(dots_), '.') : text_;
}

void KeyBindingCell::SetInBinding(bool listening) {
    listening_ = listening;
    // SetSelected applies the same rule from its side, so the order of the two calls does not
    // matter.
    if (auto* hint = confirmLabel.Get())
        hint->gameObject()->SetActive(!listening && selected_);
}

void KeyBindingCell::PlayInBinding() {
    playing_ = true;
    startedAt_ = engine::Time::unscaledTime();
    dots_ = 0;
    ShowLabel();
}

void KeyBindingCell::StopInBinding() {
    playing_ = false;
    dots_ = 0;
    ShowLabel();
}

void KeyBindingCell::SetSelected(bool isSelected, bool) {
    selected_ = isSelected;
    if (auto* hint = confirmLabel.Get())
        hint->gameObject()->SetActive(isSelected && !listening_);
    if (isSelected)
        UpdateConfirmLabel();
}

void KeyBindingCell::UpdateConfirmLabel() {
    auto* hint = confirmLabel.Get();
    if (!hint)
        return;
    if (ZuriInputManager::ActiveControllerType == ButtonPromptType::Keyboard) {
        hint->text = KEYBOARD_CONFIRM;
        return;
    }
    // Clearing first leaves the hint empty on the early returns below, instead of showing a stale
    // glyph.
    hint->text.clear();
    auto* mapping = engine::input::InputMapping::TryGet();
    if (!mapping || !mapping->isReady())
        return;
    engine::input::InputPlayer& player = mapping->GetPlayer(0);
    const auto* action = player.catalog().Find(CONFIRM_LABEL);
    const engine::input::ElementMap* binding =
        action ? player.GetFirstElementMapWithAction(engine::input::ControllerKind::Joystick, action->id)
               : nullptr;
    if (!binding)
        return;
    // When there is no sprite for the element, its plain name is used.
    hint->text = ButtonPromptManager::GetActionSpriteFromAEM(binding);
    if (hint->text.empty())
        hint->text = engine::input::FormatElementName(engine::input::ControllerKind::Joystick,
                                                      binding->elementType, binding->elementIdentifierId);
}

void KeyBindingCell::Update() {
    if (!playing_ || dots_ >= kMaxDots)
        return;
    // The count comes from elapsed time, so a long frame adds several dots at once: after 0.95 s,
    // 0.95 / 0.3 = 3.17 gives three. The tiny addend keeps a quotient that rounds to just under a
    // whole number from losing a dot.
    const int due =
        std::min(kMaxDots, int(std::floor((engine::Time::unscaledTime() - startedAt_) / kDotSeconds + 1e-9)));
    if (due == dots_)
        return;
    dots_ = due;
    ShowLabel();
}
