#pragma once
// The game's launcher: its start-up hook starts the game-service sign-in and gives the services a
// fixed delay before the base launcher opens the title scenes.

#include "Drumel.Common/GameLauncher.h"

class ZuriGameLauncher : public GameLauncher {
public:
    // Seconds to wait once the sign-in has been started.
    float startDelay = 1.6f;

protected:
    engine::Task<void> InitSDK() override;
};
