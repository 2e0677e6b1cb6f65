/*
 * Turns an Interact press into a game event while the target is active. `Activate` and
 * `DeActivate` set `inArea` and switch the prompt, and `Update` polls the button only while that
 * flag is set.
 */
#include "game/gadgets/InteractiveTrigger.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/GameLauncher.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Log.h"
#include "game/characters/ZuriInputManager.h"
#include "game/flow/dialog/DialogSource.h"

void InteractiveTrigger::Start() {
    input = ZuriInputManager::GetInstance();
}

void InteractiveTrigger::Update() {
    if (!inArea || GameLauncher::InLoadingState)
        return;
    // The input manager may come with the level after this target's first frame.
    if (!input)
        input = ZuriInputManager::GetInstance();
    ZuriInputManager* buttons = input.Get();
    if (!buttons || !buttons->IsInteractButtonDown())
        return;
    // The event name is sent as data with `InteractEvent`, so listeners tell interactions apart by
    // it.
    GameUtil::Dispatch(this, GameEvent::InteractEvent, interateEvent);
    engine::Log::Info("Interact with {}", interateEvent);
}

void InteractiveTrigger::Activate() {
    inArea = true;
    if (DialogSource* prompt = dialogSource.Get()) {
        // The key goes in before the state turns on, so the prompt starts with the current text.
        prompt->key = actionPrompt;
        prompt->SetState(true);
    }
}

void InteractiveTrigger::DeActivate() {
    inArea = false;
    if (DialogSource* prompt = dialogSource.Get())
        prompt->SetState(false);
}
