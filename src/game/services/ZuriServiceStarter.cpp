/*
 * Opens the settings, then the progress, by calling each accessor once.
 */
#include "game/services/ZuriServiceStarter.h"

#include "game/services/GameProgress.h"
#include "game/services/GameSettings.h"

void ZuriServiceStarter::OnEnable() {
    GameSettings::instance();
    GameProgress::instance();
}
