#pragma once
// The level unit of a toast slot. "direction 4" turns the slot, so its up is the launch axis; "type"
// chooses whether a toast that is not in control is ejected at once (0) or kept until its player
// takes it over (1).

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"

class ToastSlotButton;

class ToastSlotButtonUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TOGGLE_DIRECTION = "direction 4";
    static constexpr const char* TOGGLE_TYPE = "type";

    engine::Ref<ToastSlotButton> slot;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void ResetState() override;
    void EnterPlayState() override;
    void QuickToggleDirection() override { Unit::QuickToggleDirection(TOGGLE_DIRECTION); }

    static void RegisterTemplate();
};
