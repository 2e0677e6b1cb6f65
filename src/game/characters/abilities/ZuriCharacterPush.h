#pragma once
// The assembled cat pushes props: with horizontal input, a short ray from its side finds a carriable
// object on the pushables layer and adds force to it along the push, per second of game time.

#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

class PlayerZuri;

class ZuriCharacterPush : public engine::platformer::CharacterAbility {
public:
    float pushTolerance = 0.3f;
    float pushForceMagnitude = 10;

    void Initialization() override;
    void HandleInput() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    const engine::phys2d::RaycastHit2D& wallCastHit() const { return wallCastHit_; }

private:
    void PushAlong(float side);

    engine::Ref<PlayerZuri> cat_;
    engine::phys2d::RaycastHit2D wallCastHit_;
};
