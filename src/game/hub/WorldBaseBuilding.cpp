/*
 * Remembers the player inside a trigger area and loads a scene on the interact press. The trigger
 * callbacks set and clear playerZuri, Start fetches the input manager, and Update does nothing
 * until it has both.
 */
#include "game/hub/WorldBaseBuilding.h"

#include "Drumel.Common/LoadingManager.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

void WorldBaseBuilding::Start() {
    input = ZuriInputManager::GetInstance();
}

PlayerZuri* WorldBaseBuilding::CatOf(engine::phys2d::Collider2D& other) {
    engine::GameObject* body = other.gameObject();
    return body && body->CompareTag("Player") ? body->GetComponent<PlayerZuri>() : nullptr;
}

void WorldBaseBuilding::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (PlayerZuri* cat = CatOf(other))
        playerZuri = cat;
}

void WorldBaseBuilding::OnTriggerExit2D(engine::phys2d::Collider2D& other) {
    // Only a player's exit clears the reference; another body leaving the area does not end the
    // cat's stay.
    if (CatOf(other))
        playerZuri = nullptr;
}

void WorldBaseBuilding::Update() {
    ZuriInputManager* buttons = input.Get();
    if (!playerZuri || !buttons || !buttons->IsInteractButtonDown())
        return;
    // Asked once: a second press while the load runs must not start it again.
    SetEnabled(false);
    LoadingManager::LoadScene(scene, false);
}
