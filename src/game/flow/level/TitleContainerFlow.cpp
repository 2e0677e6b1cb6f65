/*
 * Puts the game into title screen mode at wake, without calling a base Awake.
 */
#include "game/flow/level/TitleContainerFlow.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/model/GameStats.h"

void TitleContainerFlow::Awake() {
    GameLauncher::GameMode = GameMode::TitleScreen;
    GameStats::UpdateFPS();
}
