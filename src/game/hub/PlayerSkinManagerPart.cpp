#include "game/hub/PlayerSkinManagerPart.h"

#include "game/flow/level/LevelScene.h"
#include "game/services/PlayerSkinManager.h"

#include "engine/core/GameObject.h"

namespace PlayerSkinManagerPart {

PlayerSkinManager* Build() {
    auto* manager = engine::GameObject::Create("Player Skin Manager")->AddComponent<PlayerSkinManager>();
    // A component made while its scene is built wakes later than the units do: take the place now,
    // also from the scene being left, whose manager goes with it.
    PlayerSkinManager::instance = manager;
    manager->Load();
    return manager;
}

void Register() {
    LevelScene::AddPart(kPartName, kOrder, [](LevelScene::Context&) { Build(); });
}

} // namespace PlayerSkinManagerPart
