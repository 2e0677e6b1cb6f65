#include "game/gadgets/SpeedySensor.h"

void SpeedySensor::Trigger(bool /*state*/) {
    ++triggerCount_;
}
