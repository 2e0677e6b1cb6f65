#pragma once
// The level unit of the cat's hold switch: a pad with four progress lamps that only the player's cat
// charges; its reset turns the switch off with no charge.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class KittyHoldSwitch;

class KittyHoldSwitchUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";
    static constexpr const char* kChargeOnSound = "Play_sfx_button_on";
    static constexpr const char* kChargeOffSound = "Play_sfx_button_off";

    engine::Ref<KittyHoldSwitch> switcher;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void ResetState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplate();
};
