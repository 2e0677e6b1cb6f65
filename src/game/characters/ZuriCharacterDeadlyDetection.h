#pragma once
// Death by touch: while the character's body overlaps the "Deadly" layer it is killed, and a
// mini-game hears that it is over.

#include "engine/core/Object.h"
#include "engine/platformer/CharacterAbility.h"

class ZuriBodyController;
class ZuriCharacter;

class ZuriCharacterDeadlyDetection : public engine::platformer::CharacterAbility {
public:
    void Initialization() override;
    void ProcessAbility() override;

private:
    engine::Ref<ZuriCharacter> _player;
    engine::Ref<ZuriBodyController> _zuriController;
};
