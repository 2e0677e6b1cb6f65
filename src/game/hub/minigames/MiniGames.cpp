#include "game/hub/minigames/MiniGames.h"

#include "game/hub/minigames/frame/MiniGameScene.h"
#include "game/hub/minigames/squash/MiniGameFlowZuriSquash.h"

namespace MiniGames {

void Register() {
    MiniGameScene::RegisterFrame();
    // The games, one line each.
    MiniGameFlowZuriSquash::Register();
}

} // namespace MiniGames
