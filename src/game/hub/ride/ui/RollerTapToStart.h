#pragma once
// A ride that starts on the player's first jump (no fall-in intro) shows the full-screen jump while it
// waits: the rider hides every touch control at its start, which would leave a phone player nothing to
// tap. Runs after the rider's start; the ride's own controls follow at `MiniGameStart`.

#include "engine/core/Component.h"

class RollerTapToStart : public engine::Behaviour {
public:
    static constexpr int ExecutionOrder = 1;

    void Start() override;
};
