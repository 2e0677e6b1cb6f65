#include "game/hub/minigames/MiniGames.h"

#include "game/hub/minigames/frame/MiniGameScene.h"
#include "game/hub/minigames/snake/SnakeCatScene.h"
#include "game/hub/minigames/squash/MiniGameFlowZuriSquash.h"
#include "game/hub/minigames/stacking/ToastyStackScene.h"

namespace MiniGames {

void Register() {
    MiniGameScene::RegisterFrame();
    // The games, one line each.
    MiniGameFlowZuriSquash::Register();
    SnakeCatScene::Register();
    ToastyStackScene::Register();
}

} // namespace MiniGames
