/*
 * Funnels the on, off and reset notifications through one sender, which dispatches the name before
 * it shows the same name behind a prefix that tells the three apart.
 */
#include "game/gadgets/SceneEventTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"

void SceneEventTrigger::Activate() {
    Send(enterEvent, "Scene enter event: ");
}

void SceneEventTrigger::DeActivate() {
    Send(exitEvent, "Scene exit event: ");
}

void SceneEventTrigger::DispatchResetEvent() {
    Send(resetEvent, "Scene reset event: ");
}

void SceneEventTrigger::Send(const std::string& name, const char* notice) {
    // Leaving before both calls keeps an unset name from showing a bare prefix.
    if (name.empty())
        return;
    GameUtil::Dispatch(this, GameEvent::TriggerTargetEvent, name, static_cast<TriggerTarget*>(this));
    TextNotification::ShowDeveloper(notice + name);
}
