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
    submitGate_.Arm();
    cancelGate_.Arm();
    if (engine::ui::InputField* field = inputField.Get())
        field->SetTextWithoutNotify("");
    GameUtil::Run(FocusRoutine());
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, true);
}

void LdTextInputDialog::OnDisable() {
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, false);
    oldText.reset();
}

engine::Task<void> LdTextInputDialog::FocusRoutine() {
    // The frame that opened the dialog may still be handing the selection around.
    co_await GameUtil::WaitForNextFrame(this);
    if (!gameObject()->activeInHierarchy())
        co_return;
    if (engine::ui::InputField* field = inputField.Get())
        field->ActivateInputField();
}

void LdTextInputDialog::Update() {
    LdInputManager* input = inputManager.Get();
    if (!input || !input->player)
        return;
    const engine::input::InputPlayer& player = *input->player;
    const bool submitDown = input->SubmitButtonDown();
    const bool cancelDown = input->CancelButtonDown();
    const bool submit =
        submitGate_.Track(submitDown, player.GetButtonUp(LdInputManager::SUBMIT)) && submitDown;
    const bool cancel =
        cancelGate_.Track(cancelDown, player.GetButtonUp(LdInputManager::CANCEL)) && cancelDown;
    if (submit)
        OnSubmit();
    else if (cancel)
        OnCancel();
}

void LdTextInputDialog::SetTitle(const std::optional<std::string>& text) {
    LdDialogLabels::SetTitle(title, text);
}

void LdTextInputDialog::SetStyle(const LdDialogStyle& style) {
    LdDialogLabels::Apply(*this, style);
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
    if (!gameObject()->activeInHierarchy())
        return;
    // Read before closing: closing forgets the old text.
    const std::optional<std::string> old = oldText;
    GameUtil::Dispatch(this, LDEvent::TextInputSubmit, dialogKey, old, fieldText());
    gameObject()->SetActive(false);
    oldText.reset();
}

void LdTextInputDialog::OnCancel() {
    gameObject()->SetActive(false);
    oldText.reset();
}
