/*
 * Edits one line of text held in text_, with the label and placeholder refreshed from it by Show.
 * Activation marks the field focused and remembers the text; each later Update feeds the frame's
 * typed characters to TakeTyped and then places the caret. Return, cancel, deselection, disabling
 * and DeactivateInputField all finish through EndEdit, which acts only while an edit runs, so
 * overlapping causes raise onEndEdit once.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace engine::ui {

namespace {

// The well-formed UTF-8 of the value, cut after `limit` code points (0: no limit).
std::string Clean(std::string_view value, int limit) {
    std::string out;
    out.reserve(value.size());
    int count = 0;
    // Next moves i past what it decoded, so the loop header advances only the count. Encoding each
    // code point again, instead of copying bytes, is what makes the result well-formed.
    for (size_t i = 0; i < value.size() && (limit <= 0 || count < limit); ++count)
        Utf8::Encode(out, Utf8::Next(value, i));
    return out;
}

int CodePoints(std::string_view value) {
    int count = 0;
    for (size_t i = 0; i < value.size(); ++count)
        Utf8::Next(value, i);
    return count;
}

// Drops the last code point (and any continuation bytes before it).
void PopCodePoint(std::string& value) {
    // Continuation bytes have 10 as their top bits, so popping goes on until a lead or ASCII byte
    // is gone: for C3 A9, A9 is a continuation and C3 ends the loop.
    while (!value.empty()) {
        const auto byte = static_cast<unsigned char>(value.back());
        value.pop_back();
        if ((byte & 0xC0) != 0x80)
            return;
    }
}

} // namespace

void InputField::SetText(std::string_view value) {
    Set(value, true);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    Set(value, false);
}

void InputField::Set(std::string_view value, bool notify) {
    std::string cleaned = Clean(value, characterLimit);
    if (cleaned == text_)
        return;
    text_ = std::move(cleaned);
    Show();
    if (notify)
        onValueChanged.Raise(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled())
        return;
    // Activating again during an edit keeps the first original_, so cancel still returns to the
    // text from before the whole edit.
    if (!focused_) {
        focused_ = true;
        original_ = text_;
    }
    focusFrame_ = Time::frameCount();
    if (EventSystem::Get().currentSelectedGameObject() != gameObject())
        Select();
}

void InputField::DeactivateInputField() {
    EndEdit(false);
}

void InputField::EndEdit(bool submitted) {
    if (!focused_)
        return;
    // Cleared before the signals, so a handler that ends the edit again, for example by moving the
    // selection, returns at the check above.
    focused_ = false;
    onEndEdit.Raise(text_);
    if (submitted)
        onSubmit.Raise(text_);
}

void InputField::Start() {
    Show();
}

void InputField::OnDisable() {
    EndEdit(false);
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    // The frame of the click or submit that began the edit may hold that very return.
    if (focused_ && Time::frameCount() != focusFrame_)
        TakeTyped(Input::inputString());
    ShowCaret();
}

void InputField::TakeTyped(std::string_view typed) {
    std::string next = text_;
    int count = CodePoints(next);
    bool submitted = false;
    // Works on a copy, so a frame's input raises at most one change. With limit 3 and text "ab",
    // typing "cd" and a backspace adds c, drops d and removes c; the text is unchanged and nothing
    // is raised. Characters after a return are ignored.
    for (size_t i = 0; i < typed.size() && !submitted;) {
        const char32_t code = Utf8::Next(typed, i);
        if (code == U'\b') {
            if (!next.empty())
                --count;
            PopCodePoint(next);
        } else if (code == U'\n' || code == U'\r') {
            submitted = true;
        } else if (code >= 0x20 && code != 0x7F && (characterLimit <= 0 || count < characterLimit)) {
            Utf8::Encode(next, code);
            ++count;
        }
    }
    if (next != text_) {
        text_ = std::move(next);
        Show();
        onValueChanged.Raise(text_);
    }
    // Comes after the change is stored and raised, so onEndEdit and onSubmit carry the characters
    // typed before the return.
    if (submitted)
        EndEdit(true);
}

void InputField::Show() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        label->text = text_;
    }
    if (Graphic* hint = placeholder.Get())
        hint->SetEnabled(text_.empty());
}

void InputField::ShowCaret() {
    Text* label = textComponent.Get();
    // Half a second on, half off, from the unscaled clock, so headless pictures repeat exactly.
    const bool lit =
        focused_ && label && isActiveAndEnabled() && std::fmod(Time::unscaledTime(), 1.0f) < 0.5f;
    Image* caret = caret_.Get();
    if (!caret) {
        // A lit caret implies a label, so creating it here can use the label; with no label an
        // existing caret is hidden and the method returns before reading one.
        if (!lit)
            return;
        GameObject* object = GameObject::Create("Caret", label->transform());
        object->AddComponent<RectTransform>();
        caret = object->AddComponent<Image>();
        caret->raycastTarget = false;
        caret_ = caret;
    }
    caret->gameObject()->SetActive(lit);
    if (!lit)
        return;
    // The end of the text: the label's left edge plus its width, its centre plus half, or its right edge.
    const int column = int(label->alignment) % 3;
    const float width = label->preferredWidth();
    RectTransform* rect = caret->GetComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {column * 0.5f, 0.5f};
    // For a text width of 80 the caret sits at 82 from the left edge, 42 from the centre or 2 past
    // the right edge, according to the column.
    rect->anchoredPosition = {(column == 0 ? width : column == 1 ? width * 0.5f : 0.0f) + 2.0f, 0};
    rect->sizeDelta = {2.0f, label->fontSize};
    caret->color = label->color;
}

void InputField::OnPointerDown(PointerEventData& data) {
    if (IsInteractable() && isActiveAndEnabled() &&
        EventSystem::Get().currentSelectedGameObject() != gameObject())
        EventSystem::Get().SetSelectedGameObject(gameObject(), data);
    Selectable::OnPointerDown(data);
}

void InputField::OnPointerClick(PointerEventData& /*data*/) {
    ActivateInputField();
}

void InputField::OnSubmit() {
    // During an edit the return is left to TakeTyped, which ends it; activating here would only
    // renew focusFrame_ and make Update skip this frame's typing.
    if (!focused_)
        ActivateInputField();
}

void InputField::OnCancel(BaseEventData& /*data*/) {
    // The keyboard's cancel key is backspace: that press deletes, only another cancel reverts.
    if (!focused_ || Input::inputString().find('\b') != std::string::npos)
        return;
    // Restored before the edit ends, so onValueChanged comes first and onEndEdit carries the
    // restored text.
    Set(original_, true);
    EndEdit(false);
}

void InputField::OnDeselect(BaseEventData& data) {
    EndEdit(false);
    Selectable::OnDeselect(data);
}

void InputField::OnMove(AxisEventData& data) {
    // Up and down still go to Selectable, so they can leave the field during an edit.
    if (focused_ && (data.moveDir == MoveDirection::Left || data.moveDir == MoveDirection::Right))
        return;
    Selectable::OnMove(data);
}

} // namespace engine::ui
