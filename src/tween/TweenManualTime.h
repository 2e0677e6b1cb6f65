#pragma once
// The one persistent driver of the tween engine's manual clock, which gives stop-motion tweens a
// step of 0.1 s ten times per second of real time, whatever the time scale.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class TweenManualTime : public engine::Behaviour {
public:
    // The step, and the real-time interval between steps.
    static constexpr float deltaTime = 0.1f;
    static engine::Ref<TweenManualTime> instance;

    static bool alreadyHaveInstance() { return static_cast<bool>(instance); }
    // Makes the driver's persistent object "~TweenManualTime" unless a driver exists.
    static void LazyInit();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetClock(bool running);
    bool driving_ = false;
};
