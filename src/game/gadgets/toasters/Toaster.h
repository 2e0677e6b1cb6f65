#pragma once
// A plain toaster: it catches the toast in the player's control, holds it on its anchor for a fixed
// squash, stretch and spin show of 1.1 s and fires it along its own up axis through the toast's speed
// launch. It takes no other toast until 0.3 s after the launch.

#include "DrumelRunTime/StretchTween.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"
#include "tween/TweenID.h"

#include <memory>

class PlayerToast;
namespace engine::audio {
class AudioClip;
}

class Toaster : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    static constexpr float tweenTime = 0.5f;
    static constexpr float kTailSeconds = 0.3f;

    engine::Ref<engine::Transform> toasterVisual;
    engine::Ref<engine::Transform> breadAnchor;
    float launchForce = 100;
    std::shared_ptr<engine::audio::AudioClip> inSFX;
    std::shared_ptr<engine::audio::AudioClip> outSFX;
    StretchTween visualStretch = StretchTween::LockZ();
    engine::Vector3 visualRotation;
    int launchToken = 0;
    bool isWorking = false;
    TweenID stretchTween;
    TweenID spinTween;

    void Start() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    void OnToastEnter(PlayerToast* toast);
    void CancelSequence();
    void ResetState() { CancelSequence(); }

    engine::Tween& StretchRecover();
    engine::Tween& StretchDown();
    engine::Tween& PreLaunchSpin();
    engine::Tween& PostLaunchSpin();

private:
    engine::Task<void> EnterSequence(engine::Ref<PlayerToast> toast);
};
