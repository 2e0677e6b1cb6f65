#pragma once
// The toast's speed launch: a straight, gravity-free dash shot by gadgets (and out of a clone check
// point after a death). While dashing it sweeps its path every frame: sensors trip, and the toast in
// control flies into the player's cat, free toast slots and wall passers. The dash ends on a hit
// (with a short hang), when the speed is lost, or after its duration.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/platformer/CharacterAbility.h"

#include <memory>
#include <span>

namespace engine {
class Transform;
}

class PlayerToast;
class PlayerToastState;
class ToastCharacterFlipJump;
class ToastController;
class ZuriCharacterGravity;
class ZuriInputManager;

class ToastCharacterSpeedlaunch : public engine::platformer::CharacterAbility {
public:
    engine::Vector2 LaunchForce{0, 10};
    float DefaultLaunchForceMagnitude = 100;
    float LaunchDuration = 2;
    float drawTrailDistance = 2.5f;
    std::shared_ptr<engine::platformer::FeedbackPlayer> LaunchFeedbacks;

    void Initialization() override;
    void SetInputManager(engine::platformer::InputManager* manager) override;
    void ProcessAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;

    // Starts the dash with that force; the source's own collider does not end it. A force that is
    // not finite or is zero launches nothing.
    void Launch(engine::Vector2 force, engine::Transform* launchSource);
    void LaunchByDirection(engine::Vector2 direction);
    void CheckHitting(int count, std::span<engine::phys2d::RaycastHit2D> hits);
    void ExitDashingState();
    void FreezeAndExitDashingState();
    void PlaceTrail();

    engine::LayerMask castLayer() const { return _castLayer; }

private:
    void Sweep();

    engine::Ref<ZuriInputManager> _zuriInputManager;
    PlayerToastState* _toastState = nullptr;
    engine::Ref<ToastController> _toastController;
    engine::Ref<PlayerToast> _toastPlayer;
    engine::Ref<ToastCharacterFlipJump> _flipJump;
    engine::Ref<ZuriCharacterGravity> _toastG;
    engine::LayerMask _castLayer;
    float _cooldownTimeStamp = 0;
    engine::Vector3 _lastTrailPos;
};
