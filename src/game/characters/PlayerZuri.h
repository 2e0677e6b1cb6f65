#pragma once
// The cat: the game's character on the cat's controller with the cat's state record. It owns the
// two-character model: the toast rides on its back (assembled) or acts alone (separate), and more
// toasts caught while assembled stack on it as clones, thrown off first. Every switch between the
// modes goes through it; its abilities ask for them from input and contact. The copy cat is the same
// class under another player id (`IsPlayer` tells them apart) and hears only the speed-up events.

#include "engine/events/Handler.h"
#include "engine/math/Vector2.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "game/characters/KittyController.h"
#include "game/characters/ZuriCharacter.h"
#include "game/gadgets/IObjectWeight.h"

#include <string>
#include <vector>

class CarriableObject;
class KittyCharacterCarry;
class KittyCharacterEnterTube;
class KittyCharacterMeow;
class KittyCharacterSpeedlaunch;
class KittyCharacterSwapPos;
class KittyEntrance;
class PlayerAnimation;
class PlayerToast;
class PlayerZuriState;
class ZuriAbilitySwap;
class ZuriCharacterCarryCopyCat;
class ZuriCharacterFloat;
class ZuriCharacterSwim;
class ZuriSFX;

class PlayerZuri : public ZuriCharacter, public IObjectWeight, public engine::PublishesHandlers {
public:
    static constexpr const char* PLAYER_ID = "Player1";
    static constexpr const char* CLOUD_WALL_TAG = "Cloud Wall";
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
    void Disable() override;
    void OnEnable() override;
    void OnDisable() override;

    PlayerZuriState* ZuriState() const;
    bool IsPlayer() const { return PlayerID == PLAYER_ID; }
    bool HaveCloneToast() const { return !cloneToastList.empty(); }
    bool InCopyCatPickUpCD() const;
    // Its own weight, plus the riding toast's while assembled.
    float Weight() const override;
    bool SwapConditionMatched() const;
    PlayerToast* SwappableToast() const;

    // 1 assembled; 0 separate with the toast shown; any other value separate with the toast hidden.
    // No sound, effect or event.
    void InitAssembleState(int stateIndex);
    void TryAssemble(PlayerToast* newToast);
    void Assemble(PlayerToast* newToast);
    void Assemble(bool soulTransfer);
    void TryDisAssemble();
    void DisAssembleMainToast();
    void DisAssembleCloneToast();
    void DisAssembleAll();
    bool CheckInCloudWall();

    void UpdateWalkSpeed();
    void UpdateInAirSpeed();
    void UpdateMaxVelocity();
    void SetWallClimb(bool state);

    void SetGravityZone(engine::platformer::GravityZone* zone) override;
    void ExitGravityZone(engine::platformer::GravityZone* zone) override;
    void Respawn() override;
    // Once: a dead cat ignores further kills.
    void Kill() override;
    void CarryPickUp(CarriableObject* carriable);
    void DetatchPickUp();
    void OnEnterTube();
    void EnterJelly();
    void EnterSpeedLaunch(engine::Vector3 launchDirection);
    void ResetCopyCatPickUpCD();
    void ResetSFX();
    void CancelSwapSlowMotion();

    // Handlers registered by name while enabled.
    void OnKittySpeedUpStart();
    void OnKittySpeedUpEnd();
    void OnToastEnterSlot();
    void OnToastExitSlot() {}
    void OnZuriAssignNewToast(engine::Ref<PlayerToast> newToast);
    void OnSwapAreaEnter();
    void OnSwapAreaExit();
    void OnExitTubeEntrance(engine::Ref<KittyEntrance> entrance);
    void OnEnterTubeConnector();
    void OnEnterTubeFromConnector();
    void OnTubeExitSwapBufferCheck();
    void OnKittyEmoji(int emojiIndex);
    void OnResetPlayer();
    std::span<const engine::Handler> PublishedHandlers() const override;

    KittyController* kittyController() const { return _kittyController.Get(); }
    engine::platformer::CharacterHorizontalMovement* horizontalMovement() const {
        return _horizontalMovement.Get();
    }
    ZuriCharacterFloat* zuriFloat() const;
    ZuriAbilitySwap* zuriAbilitySwap() const;
    KittyCharacterEnterTube* enterTube() const;
    KittyCharacterMeow* meow() const;
    KittyCharacterCarry* carry() const;
    KittyCharacterSwapPos* swapPos() const;
    ZuriCharacterSwim* swim() const;
    ZuriCharacterCarryCopyCat* carryCopyCat() const;
    KittyCharacterSpeedlaunch* speedLaunch() const;

protected:
    void UpdateAnimators() override;

private:
    engine::Ref<PlayerAnimation> animation_;
    // Shows the toast at the cat's top (or its position) and sends it off along `up`, or into jelly.
    void PlaceThrownToast(PlayerToast& toast, engine::Vector2 up, engine::Vector2 top);
    void PlayCatchFeedback(bool grounded);
    void SetListening(bool on);

    engine::Ref<KittyController> _kittyController;
    engine::Ref<engine::platformer::CharacterHorizontalMovement> _horizontalMovement;
    engine::Ref<ZuriCharacterFloat> _zuriFloat;
    engine::Ref<ZuriAbilitySwap> _zuriAbilitySwap;
    engine::Ref<KittyCharacterEnterTube> _enterTube;
    engine::Ref<KittyCharacterMeow> _meow;
    engine::Ref<KittyCharacterCarry> _carry;
    engine::Ref<KittyCharacterSwapPos> _swapPos;
    engine::Ref<ZuriCharacterSwim> _swim;
    engine::Ref<ZuriCharacterCarryCopyCat> _carryCopyCat;
    engine::Ref<KittyCharacterSpeedlaunch> _speedLaunch;
    bool _listening = false;
};
