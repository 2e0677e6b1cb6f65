/*
 * Carries a mini-game from its scene's first frame to its score panel. `Start` launches the
 * `StartUp` coroutine, which readies the scene and the characters; from then on the round moves by
 * events. `StartRound` and `EndRound` only send an event, and the handlers change `state_`, so a
 * round started by another sender takes the same path. The state only moves forward: a new round
 * comes from reloading the scene, not from going back to `Waiting`.
 */
#include "game/hub/minigames/frame/MiniGameFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "Drumel.Common/LoadingManager.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/frame/MiniGameCheckStart.h"
#include "game/hub/minigames/frame/MiniGameScorePanel.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/ui/menus/InGameUIManager.h"
#include "game/ui/touch/TouchControllerHandler.h"

namespace {
constexpr int kPanelTask = 71;
}

const engine::ListenerTable& MiniGameFlow::FrameListeners() {
    static const engine::ListenerTable table{
        engine::On<&MiniGameFlow::OnMiniGameStart>("OnMiniGameStart", {GameEvent::MiniGameStart}),
        engine::On<&MiniGameFlow::OnMiniGameGameOver>("OnMiniGameGameOver", {GameEvent::MiniGameGameOver}),
        engine::On<&MiniGameFlow::OnResetEntireLevel>("OnResetEntireLevel", {GameEvent::ResetEntireLevel}),
    };
    return table;
}

engine::ListenerTable MiniGameFlow::WithFrame(std::initializer_list<engine::Listen> own) {
    // A copy, so the shared static table keeps the frame's handlers alone while the game's are
    // appended to this one.
    engine::ListenerTable table = FrameListeners();
    table.insert(table.end(), own.begin(), own.end());
    return table;
}

const engine::ListenerTable& MiniGameFlow::Listeners() const {
    return FrameListeners();
}

void MiniGameFlow::Start() {
    GameUtil::Run(StartUp());
}

engine::Task<void> MiniGameFlow::Prepare() {
    co_return;
}

engine::Task<void> MiniGameFlow::StartUp() {
    SlowMotion::InA11ySlowMotion = false;
    SlowMotion::AllowInputA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    if (rules.useDirectionalJump)
        MiniGameCheckStart::UseDirectionalJump = *rules.useDirectionalJump;
    co_await GameUtil::WaitForNextFrame(this);
    co_await Prepare();
    if (ZuriPlayerManager* players = playerManager.Get()) {
        players->ExitPlayMode();
        players->EnterPlayMode(false);
    }
    SetMusic();
    // Sent after `EnterPlayMode`, which sets a control set of its own and would replace this one.
    if (rules.controlScheme)
        GameUtil::Dispatch(this, GameEvent::SetTouchControlScheme, static_cast<int>(*rules.controlScheme));
    ready_ = true;
    OnReady();
}

void MiniGameFlow::StartRound() {
    if (state_ == RoundState::Waiting)
        GameUtil::Dispatch(this, GameEvent::MiniGameStart);
}

void MiniGameFlow::EndRound() {
    if (state_ == RoundState::Running)
        GameUtil::Dispatch(this, GameEvent::MiniGameGameOver);
}

void MiniGameFlow::OnMiniGameStart() {
    if (state_ != RoundState::Waiting)
        return;
    state_ = RoundState::Running;
    OnRoundStart();
}

void MiniGameFlow::OnMiniGameGameOver() {
    // A game over that comes while the round still waits counts as the first too: the state goes
    // straight to `Over`, and a later `MiniGameStart` is ignored. With `gameOverOnce` off, a
    // second event runs `OnRoundOver` again but neither moves the state nor starts a second panel
    // delay.
    const bool first = !isGameOvered();
    if (!first && rules.gameOverOnce)
        return;
    if (first)
        state_ = RoundState::Over;
    InGameUIManager::ListenToInput = false;
    OnRoundOver();
    if (first)
        GameUtil::Run(ShowPanelLater());
}

engine::Task<void> MiniGameFlow::ShowPanelLater() {
    co_await GameUtil::TaskDelay(this, rules.panelDelay, GameUtil::GetToken(this, kPanelTask));
    state_ = RoundState::Panel;
    if (MiniGameScorePanel* panel = scorePanel.Get())
        panel->gameObject()->SetActive(true);
}

void MiniGameFlow::OnResetEntireLevel() {
    if (!rules.resetReloads || MiniGameScorePanel::LoadUnderWay())
        return;
    if (ZuriPlayerManager* players = playerManager.Get()) {
        players->SetInputActive(false);
        // Noted only when input was really switched off here, so that `OnDestroy` switches it on
        // again even if the round had not ended.
        inputTakenOff_ = true;
    }
    LoadingManager::ReloadScene();
}

void MiniGameFlow::OnDestroy() {
    // The players' input maps outlive the scene: the next one must not start deaf.
    if (inputTakenOff_ || isGameOvered())
        if (VeInputManager* input = VeInputManager::GetInstance())
            input->Active();
}
