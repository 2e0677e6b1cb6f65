#pragma once
// The scene's player registry: the one place that puts the level's cat and toast into play and takes
// them out of it. Play starts at the cat's check point or the entrance tube at once, else after a
// short delay with spawn portals; the ability settings are applied at every start.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

class PlayerToast;
class PlayerToastUnit;
class PlayerZuri;
class PlayerZuriUnit;
class ZuriAbilitySettingManager;
class ZuriInputManager;

class ZuriPlayerManager : public engine::EventListener {
public:
    static constexpr int DELAY_SPAWN_TASK = 1;
    static constexpr float kSpawnDelay = 0.5f;

    engine::Ref<PlayerZuriUnit> mainPlayerUnit;
    engine::Ref<PlayerToastUnit> toastPlayerUnit;
    engine::Ref<ZuriAbilitySettingManager> abilityManager;
    // Taken on the first frame when not set.
    engine::Ref<ZuriInputManager> input;

    PlayerZuri* playerZuri() const;
    PlayerToast* playerToast() const;

    void Start() override;
    void SetInputActive(bool state);
    void EnterPlayMode(bool forceDirectSpawn);
    void ExitPlayMode();
    void ApplyAbility();
    // The stored free-move cheat flag switches the first free-move ability under each unit (inactive
    // ones included) on or off; the characters then cache their abilities again.
    void LoadCheating();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> DelaySpawn();
    void EnterUnits();
};
