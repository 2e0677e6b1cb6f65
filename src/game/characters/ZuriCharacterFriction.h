#pragma once
// Damps or smooths the horizontal force every frame: above 1 last frame's applied horizontal force is
// divided by `friction`; strictly between 0 and 1 the current horizontal speed leans towards it by
// frame time x friction x 10; exactly 0 or 1 leaves the force as it is.

#include "engine/platformer/CharacterAbility.h"

class ZuriCharacterFriction : public engine::platformer::CharacterAbility {
public:
    float friction = 1.1f;

    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
};
