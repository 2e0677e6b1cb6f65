#pragma once
// The level unit of a timer zone: sized to its cells, a target of the zones wired to it and the
// source of at most one zone whose clock its exit restarts.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class TimerZone;

class TimerZoneUnit : public Unit, public ITriggerSourceUnit, public ITriggerTargetUnit {
public:
    engine::Ref<TimerZone> source;
    engine::Ref<TimerZoneUnit> targetUnit;
    engine::Ref<::TriggerSource> triggerSource;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return 1; }
    ::TriggerTarget* TriggerTarget() override;
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void ResetState() override;
    void UpdateVisual() override;

    static void RegisterTemplate();
};
