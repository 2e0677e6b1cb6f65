#include "game/hub/minigames/MiniGames.h"

#include "game/hub/minigames/frame/MiniGameScene.h"

namespace MiniGames {

void Register() {
    MiniGameScene::RegisterFrame();
    // The games, one line each.
}

} // namespace MiniGames
