/*
 * Runs a text question through the active state of its object: switching it on resets the field
 * and opens the press gate, then Update or a button's call reaches OnSubmit or OnCancel, and both
 * end in Deactivate. OnEnable empties the field, so SetStyle and SetDefaultText have to come after
 * activation or their text is lost from the field.
 */
#include "Vesk.LD.Runtime/editor/ui/LdTextInputDialog.h"

#include "Vesk.LD.Runtime/editor/ui/LdDialogLabels.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/LdInputManager.h"

#include "engine/input/InputPlayer.h"
#include "engine/ui/InputField.h"

void LdTextInputDialog::Awake() {
    if (!inputManager)
        inputManager = engine::GameObject::FindObjectOfType<LdInputManager>();
}

void LdTextInputDialog::OnEnable() {
    // Without an input manager the gate is not opened and Update does nothing, which leaves direct
    // calls to OnSubmit and OnCancel as the way out.
    if (const LdInputManager* input = inputManager.Get(); input && input->player)
        gate_.Open(*input->player);
    if (engine::ui::InputField* field = inputField.Get())
        field->SetTextWithoutNotify("");
    GameUtil::Run(FocusRoutine());
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, true);
}

void LdTextInputDialog::OnDisable() {
    oldText.reset();
}

engine::Task<void> LdTextInputDialog::FocusRoutine() {
    // The frame that opened the dialog may still be handing the selection around.
    co_await GameUtil::WaitForNextFrame(this);
    // The dialog can be closed during the one-frame wait, and a hidden field must not start taking
    // keystrokes.
    if (!gameObject()->activeInHierarchy())
        co_return;
    if (engine::ui::InputField* field = inputField.Get())
        field->ActivateInputField();
}

void LdTextInputDialog::Update() {
    LdInputManager* input = inputManager.Get();
    if (!input || !input->player)
        return;
    gate_.Refresh(*input->player);
    // Submit wins when both actions are pressed in the same frame.
    if (gate_.Passes(LdInputManager::SUBMIT) && input->SubmitButtonDown())
        OnSubmit();
    else if (gate_.Passes(LdInputManager::CANCEL) && input->CancelButtonDown())
        OnCancel();
}

void LdTextInputDialog::SetTitle(const std::optional<std::string>& text) {
    LdDialogLabels::SetTitle(title, text);
}

void LdTextInputDialog::SetStyle(const LdDialogStyle& style) {
    LdDialogLabels::Apply(*this, style);
    // Leaves oldText alone: after a style default of "Room" by itself, an unchanged submit carries
    // no old text, whereas SetDefaultText("Room") makes it carry "Room" as both old and new.
    if (engine::ui::InputField* field = inputField.Get())
        field->SetTextWithoutNotify(style.defaultMainText);
}

void LdTextInputDialog::SetDefaultText(const std::string& text) {
    if (engine::ui::InputField* field = inputField.Get())
        field->SetTextWithoutNotify(text);
    oldText = text;
}

std::string LdTextInputDialog::fieldText() const {
    const engine::ui::InputField* field = inputField.Get();
    return field ? field->text() : std::string();
}

void LdTextInputDialog::OnSubmit() {
    // A call that arrives while the dialog or a parent is off sends no answer.
    if (!gameObject()->activeInHierarchy())
        return;
    // Read before closing: closing forgets the old text.
    const std::optional<std::string> old = oldText;
    GameUtil::Dispatch(this, LDEvent::TextInputSubmit, dialogKey, old, fieldText());
    Deactivate();
}

void LdTextInputDialog::OnCancel() {
    Deactivate();
}

void LdTextInputDialog::Deactivate() {
    // A repeated close finds the object already off and sends no second false event.
    if (!gameObject()->activeSelf())
        return;
    gameObject()->SetActive(false);
    // Sent by the dialog's own closing only: a scene taken down with the dialog open tells nobody.
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, false);
}
