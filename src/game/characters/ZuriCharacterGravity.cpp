#include "game/characters/ZuriCharacterGravity.h"

#include "engine/platformer/GravityZone.h"

void ZuriCharacterGravity::ManualSetGravityZone(engine::platformer::GravityZone* zone) {
    if (zone) {
        CurrentGravityZone = zone;
        SetGravityZone(zone);
        return;
    }
    CurrentGravityZone = nullptr;
    ExitGravityZone(nullptr);
    Transition(false, engine::Vector2(0, 1));
}
