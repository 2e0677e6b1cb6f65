#pragma once
// The guard every library flow runs under (editing, playing a cart): whatever way a flow leaves
// without finishing, the loading flag is cleared, the curtain hidden and the game mode put back, so
// that the browse screen never stays behind a curtain ignoring input.

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdCurtain.h"
#include "engine/async/Task.h"

struct FlowScope {
    GameMode before;
    bool done = false;
    bool modeRestored = true;
    ~FlowScope() {
        if (done)
            return;
        GameLauncher::InLoadingState = false;
        if (modeRestored)
            GameLauncher::GameMode = before;
        LdCurtain::Hide().Forget();
    }
};

// "Enter": the mode, the loading flag, and the curtain over the screen.
inline engine::Task<void> EnterFlow(GameMode mode) {
    GameLauncher::GameMode = mode;
    GameLauncher::InLoadingState = true;
    engine::Task<void> show = LdCurtain::Show();
    co_await show;
}

// A flow's end: the screen takes input again and the guard stands down as the curtain goes.
inline engine::Task<void> FinishFlow(FlowScope& scope) {
    GameLauncher::InLoadingState = false;
    scope.done = true;
    engine::Task<void> hide = LdCurtain::Hide();
    co_await hide;
}
