/*
 * Shows a question with one or two buttons and broadcasts the answer. `Enter` sets texts and
 * buttons at once, then starts a coroutine that waits a frame before it initialises the rows and
 * moves the selection. The answer methods change nothing here; they send the key stored by the
 * latest `Enter`, so a second question replaces the first one's key.
 */
#include "game/ui/settings/ZuriConfirmDialog.h"

#include "game/ui/settings/rows/ISettingEntry.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/services/VeskSFXUtil.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/EventSystem.h"

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& term) {
    // A label that is unset or already destroyed is skipped.
    if (auto* text = label.Get())
        text->text = engine::Localization::TranslateOrTerm(term);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get())
        o->SetActive(active);
}

} // namespace

void ZuriConfirmDialog::Enter(const LdDialogStyle& style) {
    key = style.key;
    VeskSFXUtil::PlayUIOpen(this);
    gameObject()->SetActive(true);
    SetText(titleText, style.mainTitle);
    SetText(yesText, style.submitText);
    SetText(noText, style.cancelText);
    if (yesSingleText)
        SetText(yesSingleText, style.submitText);
    // An empty cancel text is the only sign of a one-button question; there is no separate flag in
    // the style.
    bool single = style.cancelText.empty();
    if (single) {
        SetActive(noGO, false);
        SetActive(yesGO, false);
        if (yesSingleText)
            SetActive(yesSingleGO, true);
    } else {
        SetActive(noGO, true);
        SetActive(yesGO, true);
        if (yesSingleText)
            SetActive(yesSingleGO, false);
    }
    // Started after the buttons are switched, since the routine initialises only rows that are
    // active and enabled.
    GameUtil::Run(EnterRoutine(single));
}

engine::Task<void> ZuriConfirmDialog::EnterRoutine(bool single) {
    co_await GameUtil::WaitForNextFrame(this);
    for (ISettingEntry* row : GetComponentsInChildren<ISettingEntry>())
        if (row->isActiveAndEnabled())
            row->OnInit(false, nullptr);
    // Closed during that frame: nothing to select.
    if (!gameObject()->activeInHierarchy())
        co_return;
    // Falls back to the ordinary yes button when the question has two buttons or no single-button
    // object is set.
    engine::GameObject* target = single && yesSingleGO ? yesSingleGO.Get() : yesGO.Get();
    engine::ui::EventSystem::Get().SetSelectedGameObject(target);
}

void ZuriConfirmDialog::Exit() {
    gameObject()->SetActive(false);
    VeskSFXUtil::PlayUIOpen(this);
}

void ZuriConfirmDialog::OnYes() {
    GameUtil::Dispatch(this, GameEvent::ZuriConfirmDialogYes, key);
}

void ZuriConfirmDialog::OnNo() {
    GameUtil::Dispatch(this, GameEvent::ZuriConfirmDialogNo, key);
}

void ZuriConfirmDialog::OnCancel() {
    GameUtil::Dispatch(this, GameEvent::ZuriConfirmDialogCancel, key);
}
