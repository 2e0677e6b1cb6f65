#pragma once
// The level's flow: turns the restart button and the players' events into the reset, the
// kill-and-respawn and the exits, and finishes a level as the game mode asks. It reaches the units
// through the scene's tool control and the two player units through its player references. Reset
// and kill share one token key and hold the loading flag until two frames after the respawn, so one
// respawn runs at a time; the exits share the other key.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>

class ExitPortal;
class KittyCharacterMeow;
class LdInputManager;
class LdToolControl;
class LevelEntranceTube;
class PixelCameraControl;
class PlayerToast;
class PlayerZuri;
class Unit;
class VeInputManager;
class ZuriInputManager;

class ZuriLdGameFlowControl : public engine::EventListener {
public:
    static constexpr float ResetPlayerButtonHoldTime = 0.5f;
    static constexpr int KILL_TASK = 0;
    static constexpr int LEVEL_COMPLETE_TASK = 1;
    static constexpr const char* ROLLER_1 = "Roller Coaster 1";
    static constexpr const char* ROLLER_2 = "Roller Coaster 2";
    static constexpr const char* SCENE_EXTENSION = ".scene";

    // True at program start: whether the restart button may reset.
    static bool EnableResetPlayer;
    // From the cat's entry into an exit portal; false again whenever a flow control wakes.
    static bool IsPlayerExiting;

    engine::Ref<LdToolControl> tool;
    engine::Ref<PixelCameraControl> pixelCameraControl;
    // The players as the scene's player registry holds them.
    engine::Ref<Unit> mainPlayerUnit;
    engine::Ref<Unit> toastPlayerUnit;
    engine::Ref<PlayerZuri> playerZuri;
    engine::Ref<PlayerToast> playerToast;
    // The players' input; the registered input manager when not set.
    engine::Ref<VeInputManager> input;
    // The editor's actions; found at start when not set.
    engine::Ref<LdInputManager> ldInput;
    float resetDelay = 1.5f;
    // Whether a kill respawns the players; a mini-game ends its round on a death instead, and a
    // respawn would bring the characters back (and hold the loading flag) under its score panel.
    bool respawnAfterKill = true;

    engine::Ref<ZuriInputManager> gameInput;
    // The cat's meow ability, found at start; every meow is skipped without one.
    engine::Ref<KittyCharacterMeow> meowAbility;
    bool shouldProcessResetPlayer = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnResetPlayer();
    void OnKillPlayer();
    void OnPlayerEnterPortal(ExitPortal* exitPortal);
    void OnPlayerEnterEntranceTube(LevelEntranceTube* tube);
    void OnPlayerEnterExitArea();
    void OnResetEntireLevel();
    void OnSetGravityZoneExitSFX(bool state);
    void OnContainerFlowInit();
    void OnCartLevelChanged();
    void OnLdExitPlayLevel();
    void OnSetPlayerResetAvailable(bool state);
    void OnToastControlSchemeChanged();
    void OnTriggerTargetEvent(std::string eventName);

    void PostExitLevelAction(bool toBranch);
    void PreExitLevelAction();
    void CheckCollectible();
    void SetAllUnitsResetRespawn();
    void SetAllUnitsEnterRespawn();

    // Whether a respawn of this flow holds the loading flag.
    bool holdsLoadingFlag() const { return holdsLoadingFlag_; }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> ResetSequence();
    engine::Task<void> KillSequence();
    engine::Task<void> Respawn(engine::CancellationToken token);
    engine::Task<void> PortalExit(engine::Ref<ExitPortal> portal);
    engine::Task<void> TubeExit(engine::Ref<LevelEntranceTube> tube);
    void BeginRespawn();
    // Gives back the loading flag a respawn cut short still holds, unless a loading sequence holds it.
    void ReleaseLoadingFlag();
    void PlayerInputActive(bool on);
    void Meow();
    void MeowLoud();
    void ProcessRestartButton();
    template <class Callback>
    void ForEachUnit(Callback&& callback) const;

    bool holdsLoadingFlag_ = false;
};
