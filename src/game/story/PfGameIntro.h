#pragma once
// The game's first level: an advertisement video plays while input is off; when it ends, is skipped
// with UI Cancel or fails, the toast wakes in its room (a clip with timed sounds), the cat sleeps and
// the move instruction shows. In the level the cat breaks a milk bottle ("break milk") and, near the
// milk machine, breaks it with Interact; the machine's breakdown opens the basement gate, and the exit
// portal marks the intro as passed. The video ends once per scene load, and the bottle and the machine
// break once per scene load, whatever the player resets.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

class CameraBounds;
class DialogSource;
class InGameUIManager;
class PositionGate;
class TriggerTarget;
class VeInputManager;
class Vibrator;
class ZuriPlayerManager;
namespace engine {
class Animation;
class GameObject;
class SkinnedMeshRenderer;
class Transform;
} // namespace engine
namespace engine::services {
class VideoPlayer;
}

class PfGameIntro : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfGameIntro";
    static constexpr const char* kClip = "Misc/ZURI advertisement";
    static constexpr const char* kRoomClip = "Toast Wake";
    static constexpr const char* kBasementGate = "basement gate";
    static constexpr const char* kToastAwakeRoom = "toast awake room";

    // Props and references.
    engine::Ref<engine::SkinnedMeshRenderer> milkBottleRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> milkMachine;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> milkMachineParts;
    engine::Ref<engine::Transform> milkMachineButtonTF;
    engine::Ref<engine::Transform> milkMachineButtonPressAnchor;
    std::vector<engine::Ref<Vibrator>> vibrators;
    engine::Ref<engine::GameObject> smokeNode;
    std::vector<engine::Ref<engine::Transform>> smokeSpheres;
    float smokeTime = 0.2f;
    float smokeDelay = 0.04f;
    engine::Ref<PositionGate> movingPlatformUnit;
    engine::Ref<CameraBounds> initialCameraBoundsUnit;
    engine::Ref<ZuriPlayerManager> playerManager;
    engine::Ref<InGameUIManager> inGameUIManager;
    engine::Ref<DialogSource> dialogSource;
    engine::Ref<engine::services::VideoPlayer> videoPlayer;

    std::string clip = kClip;
    std::string kittyMoveIntstruction = "kitty move";
    std::string milkMachineIntstruction = "kitty move";
    float startIntroDelay = 1;
    engine::Ref<engine::Animation> toastRoomAnimation;
    std::vector<float> toastTickSFXPlayTimes;
    std::vector<float> toastJumpSFXPlayTimes;
    std::vector<float> toastLandOnWallSFXPlayTimes;
    float toastSlidePlayTimes = 4;

    std::string toastTalkFX = "Play_sfx_dialog_tick";
    std::string toastSlideSFX = "Play_sfx_toast_slide";
    std::string toastJumpSFX;
    std::string toastLandOnWallSFX;
    std::string milkBreakSFX = "Play_sfx_toast_into";
    std::string milkMachineBreakSFX = "Play_sfx_energy_recycle";
    std::string milkMachineDropMilkSFX = "Play_sfx_durezo_show_reaction";
    std::string milkMachineOperateSFX = "Play_sfx_durezo_show_reaction";
    std::string advertistmentVideoSFXPlay = "Play_intro_advertisement";
    std::string advertistmentVideoSFXStop = "Stop_intro_advertisement";

    bool isMilkBottleBroken = false;
    bool nearMilkMachine = false;
    bool isMilkMachineBroken = false;

    // Registers the "scene.json" component "PfGameIntro" with its props and references.
    static void Register();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnPrepareCompleted();
    void OnErrorReceived(const std::string& message);
    void OnVideoEnd();
    engine::Task<void> PlayIntro();
    engine::Task<void> BreakMilkAsync();
    engine::Task<void> BreakMilkMachine();
    // A value tween from 0 to `target` on this object that sets the shape's weight on each update.
    void TweenBlendShape(engine::SkinnedMeshRenderer* renderer, int index, float target, float time = 0.3f);
    // Among the level's key-reference units: the basement gate and the room the toast wakes in.
    void RefreshReference();
    bool videoEnded() const { return videoEnded_; }

    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);
    void OnPlayerEnterExitPortal();
    void OnResetEntireLevel();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> StartUp();
    void Post(const std::string& sound);

    VeInputManager* input_ = nullptr;
    int preparedId_ = -1, endId_ = -1, errorId_ = -1;
    bool videoEnded_ = false;
};
