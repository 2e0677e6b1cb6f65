#pragma once
// The cat's speed launch: a straight, gravity-free dash out of speedy tubes and rotation gates. While
// dashing the cat sweeps its path every frame: it catches toasts, trips speedy sensors, enters cat
// entrances that face its way and bounces back off butter paddles. The dash ends against a wall
// (with a short slow fall) or after its duration; a paddle bounce starts a new full dash.

#include "Drumel.Common/Direction.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"
#include "game/characters/ZuriBodyController.h"

#include <array>

class KittyController;
class PlayerZuri;
class PlayerZuriState;
class ZuriCharacterGravity;
class ZuriCharacterSwim;

class KittyCharacterSpeedlaunch : public engine::platformer::CharacterAbility {
public:
    float LaunchDuration = 2;
    float HitWallSlowFallDuration = 0.5f;
    float drawTrailDistance = 2;

    void Initialization() override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    // Starts the dash along that direction; the speed is the caller's.
    void EnterSpeedLaunch(engine::Vector3 launchDirection);
    // True when the sweep caught a toast, entered a tube or bounced.
    bool CheckColliding();
    void ExitDashingState();

    Direction SpeedLaunchDirection() const;
    engine::LayerMask castLayer() const { return _castLayer; }

private:
    // A ray from `from` to the point meets no platform.
    bool Clear(engine::Vector3 from, engine::Vector2 point);
    void Bounce(engine::Vector3 origin, engine::Vector3 end);
    void DispatchTrail(engine::Vector3 position);
    void CacheBody();

    PlayerZuriState* _zuriState = nullptr;
    engine::Ref<PlayerZuri> _kittyPlayer;
    engine::Ref<KittyController> _kittyController;
    engine::Ref<ZuriCharacterSwim> _zuriCharacterSwim;
    engine::Ref<ZuriCharacterGravity> _zuriG;
    engine::LayerMask _castLayer;
    float _cooldownTimeStamp = 0;
    engine::Vector3 _lastTrailPos;
    engine::Vector2 _toastTestingBounds;
    // The controller's casts share one buffer that the clearance rays overwrite, so each sweep keeps
    // its hits here while it tests them.
    std::array<engine::phys2d::RaycastHit2D, ZuriBodyController::kBufferSize> hits_{};
};
