/*
 * Carries one question from activation to its close. Enabling opens the press gate and announces
 * the dialog, Update turns gated key presses into one of three endings, and the buttons call the
 * same three. All of them close through Deactivate; submit and deny first send the dialog's key,
 * while the plain close sends no answer.
 */
#include "Vesk.LD.Runtime/editor/ui/LdConfirmDialog.h"

#include "Vesk.LD.Runtime/editor/ui/LdDialogLabels.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/LdInputManager.h"

#include "engine/input/InputPlayer.h"
#include "engine/ui/EventSystem.h"

void LdConfirmDialog::Awake() {
    if (!inputManager)
        inputManager = engine::GameObject::FindObjectOfType<LdInputManager>();
}

void LdConfirmDialog::OnEnable() {
    if (const LdInputManager* input = inputManager.Get(); input && input->player)
        gate_.Open(*input->player);
    // Sent before the button is selected: LdDialogManager reacts to this event by selecting the
    // remembered object again, which would take the selection from the button.
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, true);
    if (engine::GameObject* button = submmitButtonGO.Get())
        engine::ui::EventSystem::Get().SetSelectedGameObject(button);
}

void LdConfirmDialog::Update() {
    LdInputManager* input = inputManager.Get();
    if (!input || !input->player)
        return;
    const engine::input::InputPlayer& player = *input->player;
    gate_.Refresh(player);
    const bool cancelCounts = gate_.Passes(LdInputManager::CANCEL);
    // A long press closes nothing on its way: the cancel that closes is the one released early.
    if (gate_.Passes(LdInputManager::SUBMIT) && input->SubmitButtonDown())
        OnSubmit();
    else if (cancelCounts && player.GetButtonUp(LdInputManager::CANCEL))
        OnClose();
    else if (cancelCounts && input->CancelButtonLongPress())
        OnDeny();
}

void LdConfirmDialog::SetTitle(const std::optional<std::string>& text) {
    LdDialogLabels::SetTitle(title, text);
}

void LdConfirmDialog::SetStyle(const LdDialogStyle& style) {
    LdDialogLabels::Apply(*this, style);
}

void LdConfirmDialog::OnSubmit() {
    // A call that comes after the dialog has closed sends no second answer.
    if (!gameObject()->activeInHierarchy())
        return;
    GameUtil::Dispatch(this, LDEvent::ConfirmDialogSubmit, dialogKey);
    Deactivate();
}

void LdConfirmDialog::OnDeny() {
    if (!gameObject()->activeInHierarchy())
        return;
    GameUtil::Dispatch(this, LDEvent::ConfirmDialogDeny, dialogKey);
    Deactivate();
}

void LdConfirmDialog::OnClose() {
    Deactivate();
}

void LdConfirmDialog::Deactivate() {
    // Tests the dialog's own flag, so it can still be closed under an inactive parent, while a
    // second close sends nothing.
    if (!gameObject()->activeSelf())
        return;
    gameObject()->SetActive(false);
    // Sent by the dialog's own closing only: a scene taken down with the dialog open tells nobody.
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, false);
}
