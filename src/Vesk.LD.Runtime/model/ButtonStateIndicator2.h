#pragma once
// A button part that presses down and bounces back up on every state change.

#include "Vesk.LD.Runtime/model/ButtonStateIndicator.h"
#include "engine/async/Task.h"

class ButtonStateIndicator2 : public ButtonStateIndicator {
public:
    static constexpr float tweenOutTime = 1.0f;
    static constexpr float waitTime = 0.2f;
    static constexpr float kBounceOvershoot = 4.0f;

    engine::Easing recoverEaseType = engine::Easing::OutElastic;

    void Activate() override;
    void DeActivate() override;
    // Press down, wait, bounce up; a newer press replaces the running tweens on the same handles.
    engine::Task<void> PressAndBounce();
};
