#pragma once
// A sensor that a dashing character trips as it flies through; what tripping does is the sensor's own.

#include "engine/core/Component.h"

class SpeedySensor : public engine::Behaviour {
public:
    virtual void Trigger(bool state);
    int triggerCount() const { return triggerCount_; }

private:
    int triggerCount_ = 0;
};
