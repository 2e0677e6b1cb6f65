/*
 * Gathers the mini-games' registrations behind one call, the shared frame first and then one call
 * for each game; a further game needs its include and one more line in that list.
 */
#include "game/hub/minigames/MiniGames.h"

#include "game/hub/minigames/frame/MiniGameScene.h"
#include "game/hub/minigames/rings/RingScenes.h"
#include "game/hub/minigames/scrolling/ScrollingScenes.h"
#include "game/hub/minigames/snake/SnakeCatScene.h"
#include "game/hub/minigames/squash/MiniGameFlowZuriSquash.h"
#include "game/hub/minigames/stacking/ToastyStackScene.h"

namespace MiniGames {

void Register() {
    MiniGameScene::RegisterFrame();
    // The games, one line each.
    MiniGameFlowZuriSquash::Register();
    ScrollingScenes::Register();
    RingScenes::Register();
    SnakeCatScene::Register();
    ToastyStackScene::Register();
}

} // namespace MiniGames
