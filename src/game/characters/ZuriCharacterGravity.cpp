#include "game/characters/ZuriCharacterGravity.h"

#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/GravityZone.h"

void ZuriCharacterGravity::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterGravity::Configure(settings);
    settings.Read("RotateCharacterModelOnFlip", RotateCharacterModelOnFlip);
}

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
