#pragma once
// A stopwatch in unscaled seconds for the scenes it is placed in; the time it was alive goes into the
// progress record's play time when it is destroyed.

#include "engine/core/Component.h"

class IdleTimer : public engine::Behaviour {
public:
    float LevelPastTime = 0;

    void Update() override;
    void OnDestroy() override;
};
