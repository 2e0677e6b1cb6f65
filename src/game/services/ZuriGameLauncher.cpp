#include "game/services/ZuriGameLauncher.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Log.h"

namespace {
void StartSignIn() {
    // The game service's sign-in joins here once that service is part of the game.
}
} // namespace

engine::Task<void> ZuriGameLauncher::InitSDK() {
    engine::Log::Info("InitSDK");
    // Not awaited: its answer comes by callback, and the start does not wait for it.
    StartSignIn();
    co_await GameUtil::TaskDelay(this, startDelay);
}
