#pragma once
// The cat: the game's character on the cat's controller with the cat's state record. It pairs with
// a toast that either rides on its back (assembled) or acts on its own (separate), and owns the
// switch between the two. The copy cat is the same class under another player id (`IsPlayer` tells
// them apart).

#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/KittyController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/gadgets/IObjectWeight.h"

#include <string>
#include <vector>

class PlayerToast;
class PlayerZuriState;
class ZuriSFX;

class PlayerZuri : public ZuriCharacter, public IObjectWeight {
public:
    static constexpr const char* PLAYER_ID = "Player1";
    // Seconds after a copy-cat pick-up before the next one.
    static constexpr float kCopyCatPickUpCD = 0.35f;

    engine::Ref<PlayerToast> playerToast;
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
    std::vector<engine::Ref<PlayerToast>> cloneToastList;

    // The toast paired at initialisation: the level's starting toast.
    engine::Ref<PlayerToast> orgToast;
    // Game time until which the copy cat cannot be picked up again.
    float copyCatPickUpTimeStamp = 0;

    void Initialization() override;
    void CacheAbilities() override;

    PlayerZuriState* ZuriState() const;
    bool IsPlayer() const { return PlayerID == PLAYER_ID; }
    bool HaveCloneToast() const { return !cloneToastList.empty(); }
    bool InCopyCatPickUpCD() const;
    // Its own weight, plus the riding toast's while assembled.
    float Weight() const override;
    // Separate, no throw this frame and not frozen.
    bool SwapConditionMatched() const;
    // The toast a position swap moves: the starting one in "main toast unique" mode, else the paired
    // one unless it is a container.
    PlayerToast* SwappableToast() const;

    // 1 assembled; 0 separate with the toast shown; any other value the cat alone (toast hidden).
    // At once: no sound, effect or event.
    void InitAssembleState(int stateIndex);
    void UpdateWalkSpeed();
    void UpdateInAirSpeed();
    void UpdateMaxVelocity();
    void SetWallClimb(bool state);

    void SetGravityZone(engine::platformer::GravityZone* zone) override;
    void ExitGravityZone(engine::platformer::GravityZone* zone) override;
    void Respawn() override;
    // Once: a dead cat ignores further kills.
    void Kill() override;
    void ResetCopyCatPickUpCD();
    void ResetSFX();

    KittyController* kittyController() const { return _kittyController.Get(); }
    engine::platformer::CharacterHorizontalMovement* horizontalMovement() const {
        return _horizontalMovement.Get();
    }

private:
    engine::Ref<KittyController> _kittyController;
    engine::Ref<engine::platformer::CharacterHorizontalMovement> _horizontalMovement;
};
