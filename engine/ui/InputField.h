#pragma once
// A one-line text field. Clicking it, or submitting while it is selected, starts an edit: the text
// typed from the next frame on is inserted at the end (backspace removes the last character, control
// characters are dropped), up to `characterLimit` characters. Return ends the edit and raises
// `onSubmit`; cancel puts back the text the edit started with; losing the selection keeps what was
// typed. A cancel in the frame of a backspace is that backspace, not a cancel. Every end raises `onEndEdit`.
// The label shows the text as typed (never as markup) and the placeholder shows while the text is empty;
// while an edit runs, a blinking caret stands after the label's text.

#include "engine/input/InputMapping.h"
#include "engine/ui/Selectable.h"

#include <string>

namespace engine::ui {

class Image;
class Text;

class InputField final : public Selectable,
                         public PointerClickHandler,
                         public SubmitHandler,
                         public CancelHandler {
public:
    // Raised with the new text whenever it changes, by typing or by `SetText`.
    input::Signal<const std::string&> onValueChanged;
    input::Signal<const std::string&> onEndEdit;
    input::Signal<const std::string&> onSubmit;

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    // Code points; 0 for no limit.
    int characterLimit = 0;

    const std::string& text() const { return text_; }
    // Cut to `characterLimit` and invalid UTF-8 replaced; raises `onValueChanged` when it changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    bool isFocused() const { return focused_; }

    // Starts an edit and selects the field; what was typed in this frame is not taken.
    void ActivateInputField();
    // Ends the edit, keeping the text.
    void DeactivateInputField();

    void Start() override;
    void OnDisable() override;
    void Update() override;
    // A press selects the field even when moves cannot reach it.
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;
    void OnCancel(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;
    // The left and right moves stay in the field while it is being edited.
    void OnMove(AxisEventData& data) override;

private:
    void Set(std::string_view value, bool notify);
    void EndEdit(bool submitted);
    void TakeTyped(std::string_view typed);
    void Show();
    void ShowCaret();

    std::string text_;
    // The text when the edit began, put back by cancel.
    std::string original_;
    bool focused_ = false;
    int64_t focusFrame_ = -1;
    Ref<Image> caret_;
};

} // namespace engine::ui
