#pragma once
// A trigger area of the hub that loads another scene: when the cat stands in it and the interact
// button goes down, it asks the loading sequence for its scene once and switches itself off. The
// shipped hub has none; a hub's content may place one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ContactListener2D.h"

#include <string>

class PlayerZuri;
class ZuriInputManager;

class WorldBaseBuilding : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    // The scene's path, as the loading sequence takes it.
    std::string scene;
    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<ZuriInputManager> input;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void OnTriggerExit2D(engine::phys2d::Collider2D& other) override;

private:
    // The cat on the other collider's object, when that object is a player's.
    static PlayerZuri* CatOf(engine::phys2d::Collider2D& other);
};
