#include "game/services/ZuriGameLauncher.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Log.h"
#include "game/services/VeskGooglePlay.h"

engine::Task<void> ZuriGameLauncher::InitSDK() {
    engine::Log::Info("InitSDK");
    // Not awaited: its answer comes by callback, and the start does not wait for it.
    VeskGooglePlay::Authenticate();
    co_await GameUtil::TaskDelay(this, startDelay);
}
