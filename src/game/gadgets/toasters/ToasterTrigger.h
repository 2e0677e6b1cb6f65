#pragma once
// A toaster that is also a trigger source: its targets are on while it holds the toast. It holds the
// toast in the player's control for `sustainTime` and then fires it along its up axis; a directional
// toast jump of the held toast, or the toast losing the player's control, fires it at once. A toast
// without a speed launch is let go at the toaster. It takes no new toast until 0.6 s after a launch.

#include "DrumelRunTime/StretchTween.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "engine/async/Task.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <memory>

class PlayerToast;
class ZuriInputManager;
namespace engine::audio {
class AudioClip;
}

class ToasterTrigger : public TriggerSource, public engine::phys2d::ContactListener2D {
public:
    static constexpr float tweenTime = 0.5f;

    engine::Ref<engine::Transform> toasterVisual;
    engine::Ref<engine::Transform> breadAnchor;
    float launchForce = 100;
    float sustainTime = 3;
    std::shared_ptr<engine::audio::AudioClip> inSFX;
    std::shared_ptr<engine::audio::AudioClip> outSFX;
    StretchTween visualStretch = StretchTween::LockZ();
    engine::Vector3 visualRotation;
    engine::Ref<PlayerToast> saveToast;
    engine::Ref<ZuriInputManager> input;
    int launchToken = 0;
    bool isWorking = false;
    TweenID stretchTween;
    TweenID spinTween;
    bool state = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void OnToastEnter(PlayerToast* toast);
    void CancelSequence();
    void ResetState() { CancelSequence(); }
    void SetState(bool value);
    engine::Task<void> Launch(engine::Ref<PlayerToast> toast);
    void InstantLaunch();
    void OnToastSoulTransfer(PlayerToast* oldToast, PlayerToast* newToast);

    engine::Tween& StretchRecover();
    engine::Tween& PreLaunchSpin();
    engine::Tween& PostLaunchSpin();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> EnterSequence(engine::Ref<PlayerToast> toast);
    void SkipShow();
};
