/*
 * Turns clicks and submits into `OnClick`. A submit has no pointer release to end its pressed
 * look, so a delayed task ends it.
 */
#include "game/ui/settings/rows/SEButton.h"

#include "DrumelRunTime/GameUtil.h"
#include "game/services/VeskSFXUtil.h"

#include "engine/core/GameObject.h"

void SEButton::Awake() {
    SettingEntry::Awake();
    colors.fadeDuration = 0.2f;
}

void SEButton::OnEnable() {
    SettingEntry::OnEnable();
    UpdateSwappaleGui(false, isDarkMode);
}

void SEButton::OnSubmit() {
    OnClick.Raise();
    DoStateTransition(SelectionState::Pressed, false);
    UpdateSwappaleGui(true, isDarkMode);
    // The handlers raised above may have hidden the button; then no release is started, and
    // OnEnable clears the pressed parts at the next showing.
    if (gameObject()->activeInHierarchy()) {
        // Cancelling the earlier wait keeps it from ending the look of this newer submit too soon.
        GameUtil::CancelToken(this, RELEASE_TASK);
        GameUtil::Run(Release(GameUtil::GetToken(this, RELEASE_TASK)));
    }
    VeskSFXUtil::PlayUISelect(this);
}

void SEButton::OnPointerClick(engine::ui::PointerEventData& /*data*/) {
    OnClick.Raise();
    VeskSFXUtil::PlayUISelect(this);
}

engine::Task<void> SEButton::Release(engine::CancellationToken token) {
    co_await GameUtil::TaskDelay(colors.fadeDuration, true, engine::Timing::Update, token);
    if (!gameObject()->activeInHierarchy())
        co_return;
    DoStateTransition(currentSelectionState(), false);
    UpdateSwappaleGui(false, isDarkMode);
}
