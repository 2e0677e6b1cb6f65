/*
 * Makes the services in a fixed order: the publisher's first, then Google Play authentication,
 * then the game's own object, which is switched on. A separate test recognises the two start-up
 * scenes by name.
 */
#include "game/services/DirectStartServices.h"

#include "Drumel.Common/GameLauncher.h"
#include "engine/core/GameObject.h"
#include "game/services/PublisherStartScene.h"
#include "game/services/VeskGooglePlay.h"
#include "game/services/ZuriScenes.h"

namespace DirectStartServices {

bool IsStartUpScene(std::string_view sceneName) {
    return sceneName == PublisherStartScene::kSceneName || sceneName == GameLauncher::GAME_LAUNCHER;
}

void Make() {
    PublisherStartScene::MakeServices(false);
    VeskGooglePlay::Authenticate();
    ZuriScenes::MakeServices()->SetActive(true);
}

} // namespace DirectStartServices
