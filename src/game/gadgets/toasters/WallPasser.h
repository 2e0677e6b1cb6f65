#pragma once
// A slot through a wall. A toast (in control or not) that enters one side is pulled through to the far
// anchor while two rotors spin, waits there until its player presses toast jump, a directional toast
// jump or Disassemble, and is fired out of the far side along the launch anchor's right axis; a toast
// that is not in control passes through on its own. Its targets are on while the toast is inside.
// One toast at a time, and none in the 0.3 s after a launch.

#include "DrumelRunTime/StretchTween.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/async/Task.h"
#include "tween/TweenID.h"

#include <string>

class PlayerToast;
class Vibrator;
class WallPasserTrigger;
class ZuriInputManager;
namespace engine::phys2d {
class Collider2D;
}

class WallPasser : public TriggerSource {
public:
    static constexpr float stretchTime = 0.3f;
    static constexpr float kSettleSeconds = 0.2f;
    static constexpr float kInputAfterSeconds = 0.3f;
    static constexpr float kTailSeconds = 0.3f;

    engine::Ref<engine::Transform> toasterVisual;
    engine::Ref<WallPasserTrigger> triggerA;
    engine::Ref<WallPasserTrigger> triggerB;
    engine::Ref<engine::Transform> breadAnchorA;
    engine::Ref<engine::Transform> breadAnchorB;
    engine::Ref<engine::Transform> launchAnchorA;
    engine::Ref<engine::Transform> launchAnchorB;
    engine::Ref<Vibrator> vibrator;
    engine::Ref<engine::Transform> rotatorTF1;
    engine::Ref<engine::Transform> rotatorTF2;
    float launchForce = 100;
    float insertTime = 0.6f;
    float rotatorInsertSpin = 2;
    float rotatorLaunchSpin = 3;
    float rotatorLaunchSpinTime = 3;
    std::string inSFX = "Play_sfx_wall_passer_in";
    std::string transferSFX = "Play_sfx_wall_passer_transfer";
    std::string transferInteruptSFX = "Play_sfx_wall_passer_out";
    engine::Vector3 visualRotation;
    engine::Ref<PlayerToast> saveToast;
    engine::Ref<ZuriInputManager> input;
    bool isEnterFromTriggerA = false;
    int launchToken = 0;
    bool state = false;
    StretchTween visualStretch = StretchTween::LockZ();
    TweenID stretchTween;
    TweenID insertTween;
    TweenID rotatorTween1;
    TweenID rotatorTween2;
    bool isWorking = false;
    bool canInput = false;

    void Start() override;
    void Update() override;
    void OnToastEnter2D(engine::phys2d::Collider2D& collider, WallPasserTrigger* trigger);
    void OnToastEnter(PlayerToast* toast, WallPasserTrigger* trigger);
    // Also clears `canInput`, so a toast taken in after a reset cannot be fired before it is through.
    void CancelSequence();
    void ResetState();
    void ResetSpinRotator();
    void SetState(bool value);
    void InstantLaunch();

private:
    engine::Task<void> EnterSequence(engine::Ref<PlayerToast> toast);
    engine::Task<void> Launch(engine::Ref<PlayerToast> toast);
    void SpinRotators(float turns, float time, engine::Easing ease);
};
