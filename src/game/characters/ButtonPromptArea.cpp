/*
 * Switches an area's trigger object on after a delay and announces the showing and hiding of its
 * prompt as game events that carry the area.
 */
#include "game/characters/ButtonPromptArea.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"

#include "engine/core/GameObject.h"

namespace {

// Holds a reference rather than a plain pointer, because the area or its trigger may be gone when
// the delay ends; both are looked up again after the wait.
engine::Task<void> SwitchTriggerOn(engine::Ref<ButtonPromptArea> area, float delay,
                                   engine::CancellationToken token) {
    co_await GameUtil::TaskDelay(delay, token);
    if (ButtonPromptArea* owner = area.Get())
        if (engine::GameObject* trigger = owner->triggerGo.Get())
            trigger->SetActive(true);
}

} // namespace

void ButtonPromptArea::Start() {
    SwitchTriggerOn(this, delayStartChecking, destroyToken()).Forget();
}

void ButtonPromptArea::Show() {
    GameUtil::Dispatch(this, GameEvent::ButtonPromptShow, engine::Ref<ButtonPromptArea>(this));
}

void ButtonPromptArea::Hide() {
    GameUtil::Dispatch(this, GameEvent::ButtonPromptHide, engine::Ref<ButtonPromptArea>(this));
}

engine::Transform* ButtonPromptArea::anchor() const {
    return posAnchor ? posAnchor.Get() : transform();
}
