#pragma once
// A sensor that only a dashing toast trips as it flies through.

#include "engine/core/Component.h"

class ToastSensor : public engine::Behaviour {
public:
    virtual void Trigger();
    int triggerCount() const { return triggerCount_; }

private:
    int triggerCount_ = 0;
};
