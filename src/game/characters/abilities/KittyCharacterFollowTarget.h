#pragma once
// The copy cat's own will: it watches the toast in control and, once the toast has settled within
// reach, first shows that it has noticed it (Stunned) and then walks to it (ControlledMovement)
// until it is near. A toast riding on a cat is not followed. A copy-cat forbidden zone makes it
// shrink away and come back at its own unit.

#include "engine/async/Task.h"
#include "engine/events/Handler.h"
#include "engine/platformer/CharacterAbility.h"

class PlayerToast;
class PlayerZuri;

class KittyCharacterFollowTarget : public engine::platformer::CharacterAbility,
                                   public engine::PublishesHandlers {
public:
    static constexpr const char* LOCATE_TOAST = "Locate Toast";
    static constexpr const char* STOP_WALKING = "Stop Walking";
    static constexpr const char* FIND_TOAST = "Find Toast";
    static constexpr float kKillShrinkSeconds = 0.6f;
    static constexpr float kKillWaitSeconds = 0.6f;

    float MoveSpeed = 10;
    float FlipThreshold = 1;
    float MoveMinTime = 0.5f;
    float FollowMaxDistance = 30;
    float FindToastMinTime = 0.1f;
    float MoveDirectionH = 0;
    float MoveDirectionV = 0;
    int killTask = 1;
    // The toast followed; the scene's toast in control when none is set.
    engine::Ref<PlayerToast> followToast;

    void Initialization() override;
    void OnEnable() override;
    void OnDisable() override;
    void ProcessAbility() override;
    void ResetAbility() override;
    void Configure(engine::platformer::CharacterSettings& settings) override;
    std::span<const engine::Handler> PublishedHandlers() const override;

    void KillByForbitZone();
    float GetPosXDiff() const;
    void OnToastSoulTransfer(engine::Ref<PlayerToast> oldToast, engine::Ref<PlayerToast> newToast,
                             engine::Ref<engine::GameObject> toastVisualOnZuriGO);

    float shouldMoveCounter() const { return shouldMoveCounter_; }

private:
    engine::Task<void> KillByForbitZoneAsync();
    void FindToastInControl();
    void Trigger(const char* name);

    engine::Ref<PlayerZuri> copyCat_;
    float shouldMoveCounter_ = 0;
};
