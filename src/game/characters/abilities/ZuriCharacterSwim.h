#pragma once
// Moving in a jelly block: while SwimmingIdle the input steers the cat freely on both axes without
// gravity, and leaving the jelly ends the swim. Entering the jelly (gravity off, the jelly pass on)
// is the caller's, before `EnterSwim`.

#include "engine/platformer/CharacterAbility.h"

class KittyController;
class PlayerZuri;

class ZuriCharacterSwim : public engine::platformer::CharacterAbility {
public:
    float MoveSpeed = 10;
    float FlipThreshold = 0.1f;

    void Initialization() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    virtual void EnterSwim();
    virtual void ExitSwim();

private:
    engine::Ref<KittyController> kittyController_;
    engine::Ref<PlayerZuri> cat_;
};
