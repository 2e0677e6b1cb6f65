#pragma once
// The scene's one room chooser. On a slow pulse (every 0.5 s, not every frame) it finds the rooms
// that hold the cat or the visible toast, picks the current room (a newly entered room wins, by the
// latest visit, ties by room order), moves the camera there (a cut for the first room after play
// starts or after a respawn, a 0.9 s move otherwise), switches the rooms' trigger state, hands the
// room's check points to the cat and the toast, and says whether the player may reset here. A kill,
// a level exit or a level change stops the pulse and forgets the room; a respawn starts it again.
// Starting the pulse always ends the one that ran before, so there is never more than one loop.
// Between pulses, a frame on which no tracked character is left in the current room decides at
// once: a player who walks out of the room would otherwise be out of the picture until the next
// pulse and the camera's move. A room the cat walks into while the toast already lies in it is
// entered too: the rooms that hold someone have not changed, but the player has moved on.

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CameraBounds;
class PlayerCheckPoint;
struct CameraBoundsSettings;
class PlayerToast;
class ZuriPlayerManager;
class PlayerZuri;
namespace engine {
class Transform;
}

class CameraBoundsManager : public engine::EventListener {
public:
    static constexpr float kMoveSeconds = 0.9f;
    static constexpr const char* kDisableResetEvent = "disable reset";

    std::shared_ptr<CameraBoundsSettings> settings;
    float pulseGap = 0.5f;
    bool checkToast = true;
    bool checkKitty = true;
    // The scene's player registry; without one the player's cat is looked up in the scene.
    engine::Ref<ZuriPlayerManager> zuriPlayerManager;
    engine::Ref<engine::Transform> orgZuriTF;
    engine::Ref<engine::Transform> orgToastTF;
    engine::Ref<PlayerToast> orgPlayerToast;
    engine::Ref<engine::Transform> tubeKittyTF;
    engine::Ref<engine::Transform> toastTF;
    engine::Ref<PlayerToast> playerToast;
    std::vector<engine::Ref<CameraBounds>> camBoundses;
    engine::Ref<CameraBounds> currentBounds;
    // Insertion-ordered sets: the order decides ties.
    std::vector<engine::Ref<CameraBounds>> savedBoundsSet;
    std::vector<engine::Ref<CameraBounds>> newBoundsSet;
    std::vector<std::pair<engine::Ref<CameraBounds>, int>> boundsPriority;
    int currentPriority = 0;
    int periodTask = 0;

    static CameraBoundsManager* instance();
    CameraBounds* CurrentBounds() const;
    // The current room's first toast-clone check point, or none.
    PlayerCheckPoint* GetCloneCheckPoint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Collects the rooms, records a priority for the new ones and starts the pulse.
    void Init();
    void SpawnInBounds(CameraBounds* room);
    void SetCurrentBounds(CameraBounds* room);
    void ResetTask();
    void ResetBounds();
    // The room choice; public so that a test can run one without the loop.
    void Pulse();
    int PriorityOf(const CameraBounds* room) const;

    // Handlers.
    void OnPlayerEnterCameraBounds(CameraBounds* room);
    void OnResetCameraBoundsManager();
    void OnLookCameraOffset(engine::Vector3 offset);
    void OnStop();
    void OnRespawnPlayer();
    void OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* newToast);
    void OnTubeKittyActive(engine::Component* tubeKitty);
    void OnExitTubeEntrance();
    void OnTriggerTargetEvent(std::string eventName);
    void OnDisableAllCameraBoundsReset();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> PulsePeriod();
    // Cancels the running loop's token and starts one loop on a fresh one.
    void RestartPulse();
    void AssignCheckPointFrom(CameraBounds& room);
    void TrackPlayers();
    void SetPriority(CameraBounds& room, int priority);
    float CamDistanceOf(const CameraBounds& room, bool& found) const;
    // Whether the room holds the cat's reference point, or the tracked toast while it is visible.
    bool HoldsCat(const CameraBounds& room) const;
    bool HoldsToast(const CameraBounds& room) const;
    bool HoldsPlayer(const CameraBounds& room) const;

    engine::Ref<PlayerZuri> zuri_;
    bool pulsing_ = false;
    // The rooms that hold the cat at this pulse and at the one before.
    std::vector<engine::Ref<CameraBounds>> newCatSet_;
    std::vector<engine::Ref<CameraBounds>> savedCatSet_;
};
