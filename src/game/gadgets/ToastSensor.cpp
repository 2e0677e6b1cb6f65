#include "game/gadgets/ToastSensor.h"

void ToastSensor::Trigger() {
    ++triggerCount_;
}
