#pragma once
// The level unit of a wall passer: three cells in a row, the wall slot in the middle and a mouth on
// each side; "direction 2" flips it.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class WallPasser;

class WallPasserUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 2";

    engine::Ref<WallPasser> passer;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }
    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplate();
};
