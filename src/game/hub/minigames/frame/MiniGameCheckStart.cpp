/*
 * Waits for the press that begins a round: `Start` launches a task that fills `input` a frame
 * later, and `Update` returns early until that task has set `startChecking`.
 */
#include "game/hub/minigames/frame/MiniGameCheckStart.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/StaticReset.h"
#include "game/characters/ZuriInputManager.h"

bool MiniGameCheckStart::UseDirectionalJump = false;

namespace {
// Scene loads leave the static alone, so a static reset has to put it back to false.
const bool kReset = engine::StaticReset::Register([] { MiniGameCheckStart::UseDirectionalJump = false; });
}

void MiniGameCheckStart::Start() {
    GameUtil::Run(FindInput());
}

engine::Task<void> MiniGameCheckStart::FindInput() {
    co_await GameUtil::WaitForNextFrame(this);
    if (ZuriInputManager* manager = ZuriInputManager::GetInstance()) {
        input = manager;
        startChecking = true;
    }
}

void MiniGameCheckStart::Update() {
    if (!startChecking)
        return;
    const ZuriInputManager* manager = input.Get();
    if (!manager)
        return;
    const bool pressed = manager->IsJumpButtonDown() || manager->IsToastJumpButtonDown() ||
                         (UseDirectionalJump && manager->IsToastDirectionalJumpButtonDown());
    if (!pressed)
        return;
    // Disabling comes before the dispatch, so the check is already off when the event is sent.
    SetEnabled(false);
    GameUtil::Dispatch(this, GameEvent::MiniGameStart);
}
