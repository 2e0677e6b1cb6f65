/*
 * Turns a trigger going on or off into events that show or hide a dialog. The show event carries
 * the source itself, and a hint may send it only after a wait. delayShowTween doubles as the
 * waiting flag: ScheduleTrigger fills it, scheduled() reads it and Reset cancels it.
 */
#include "game/flow/dialog/DialogSource.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "game/flow/dialog/DialogsManager.h"
#include "game/services/GameProgress.h"
#include "tween/TweenExt.h"
#include <fmt/format.h>

void DialogSource::Reset() {
    TriggerTarget::Reset();
    // Without this, a hint scheduled before the reset would still appear after it.
    delayShowTween.Cancel();
}

void DialogSource::Activate() {
    switch (type) {
    case DialogType::Dialog:
    case DialogType::Instruction:
        GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, this);
        break;
    case DialogType::Hint:
        if (!scheduled()) {
            const float t = DialogsManager::GetTime(this);
            if (t > 0)
                ScheduleTrigger(t);
            else
                GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, this);
        }
        break;
    case DialogType::Unknown:
        break;
    }
    if (shouldRevealHidden)
        GameProgress::SetCurrentLevelHiddenReveal();
}

void DialogSource::DeActivate() {
    // A hint whose time is exactly 0 is left on screen when the trigger goes off; other values
    // hide it.
    if (type == DialogType::Dialog || type == DialogType::Instruction ||
        (type == DialogType::Hint && DialogsManager::GetTime(this) != 0))
        GameUtil::Dispatch(this, GameEvent::HideDialog);
}

void DialogSource::ScheduleTrigger(float t) {
    TextNotification::ShowDeveloper(fmt::format("Schedule Trigger {0} in {1} sec", key, t));
    engine::Tween& tween = TweenExt::After(
        this, t, [this] { GameUtil::Dispatch(this, GameEvent::TriggerDialogBySource, this); });
    TweenExt::setTweenId(tween, delayShowTween);
}
