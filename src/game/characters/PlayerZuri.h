#pragma once
// The cat: the game's character on the cat's controller with the cat's state record. The copy cat is
// the same class under another player id (`IsPlayer` tells them apart).

#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/KittyController.h"
#include "game/characters/ZuriCharacter.h"

#include <string>

class PlayerZuriState;
class ZuriSFX;

class PlayerZuri : public ZuriCharacter {
public:
    static constexpr const char* PLAYER_ID = "Player1";

    engine::Ref<ZuriSFX> sfx;
    bool AllowDisassemble = true;
    bool IsAssembled = false;
    bool IsDurezoFollow = false;
    bool IsCarrying = false;
    bool IsMainToastUnique = false;
    float pushForceOnDisassemble = -10;
    bool playGravityExitSFX = true;
    float normalAscentMultiplier = 1;
    float floatingAscentMultiplier = 1;
    float normalFallMultiplier = 1;
    float floatingFallMultiplier = 1;
    float kittyWalkSpeed = 12;
    float zuriWalkSpeed = 24;
    float kittySpeedAccelerationInAir = 0;
    float zuriSpeedAccelerationInAir = 14;
    engine::Vector2 normalMaxVelocity{100, 30};
    engine::Vector2 dashingMaxVelocity{100, 100};
    float weight = 3;

    void Initialization() override;
    void CacheAbilities() override;

    PlayerZuriState* ZuriState() const;
    bool IsPlayer() const { return PlayerID == PLAYER_ID; }

    void UpdateWalkSpeed();
    void UpdateInAirSpeed();
    void UpdateMaxVelocity();
    void SetWallClimb(bool state);

    KittyController* kittyController() const { return _kittyController.Get(); }
    engine::platformer::CharacterHorizontalMovement* horizontalMovement() const {
        return _horizontalMovement.Get();
    }

private:
    engine::Ref<KittyController> _kittyController;
    engine::Ref<engine::platformer::CharacterHorizontalMovement> _horizontalMovement;
};
