#pragma once
// The level unit of a speedy sensor: a spinning cross that a dash trips; its reset stops the spin
// and turns it off without calling its targets.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class SpeedySensor;

class SpeedySensorUnit : public Unit, public ITriggerSourceUnit {
public:
    engine::Ref<SpeedySensor> sensor;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void ResetState() override;

    static void RegisterTemplate();
};
