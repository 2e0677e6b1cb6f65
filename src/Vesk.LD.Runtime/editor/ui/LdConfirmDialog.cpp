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
    submitGate_.Arm();
    cancelGate_.Arm();
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, true);
    if (engine::GameObject* button = submmitButtonGO.Get())
        engine::ui::EventSystem::Get().SetSelectedGameObject(button);
}

void LdConfirmDialog::OnDisable() {
    GameUtil::Dispatch(this, LDEvent::TextInputDialogEnable, false);
}

void LdConfirmDialog::Update() {
    LdInputManager* input = inputManager.Get();
    if (!input || !input->player)
        return;
    const engine::input::InputPlayer& player = *input->player;
    const bool submitDown = input->SubmitButtonDown();
    const bool submit =
        submitGate_.Track(submitDown, player.GetButtonUp(LdInputManager::SUBMIT)) && submitDown;
    const bool cancelUp = player.GetButtonUp(LdInputManager::CANCEL);
    const bool cancelCounted = cancelGate_.Track(input->CancelButtonDown(), cancelUp);
    // A long press closes nothing on its way: the cancel that closes is the one released early.
    if (submit)
        OnSubmit();
    else if (cancelCounted && cancelUp)
        OnClose();
    else if (cancelCounted && input->CancelButtonLongPress())
        OnDeny();
}

void LdConfirmDialog::SetTitle(const std::optional<std::string>& text) {
    LdDialogLabels::SetTitle(title, text);
}

void LdConfirmDialog::SetStyle(const LdDialogStyle& style) {
    LdDialogLabels::Apply(*this, style);
}

void LdConfirmDialog::OnSubmit() {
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
    gameObject()->SetActive(false);
}
