#pragma once
// The level units of the two toasters. "direction 4" turns the unit's visual, and the toaster sits
// under it, so the turn is the launch direction.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class Toaster;
class ToasterTrigger;

class ToasterUnit : public Unit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";

    engine::Ref<Toaster> toaster;

    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplate();
};

class ToasterTriggerUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";

    engine::Ref<ToasterTrigger> toaster;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }
    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplate();
};
