#pragma once
// The level unit of the swap droid: the droid goes back onto the unit, unconnected, in the edit state
// and on every respawn reset (the room manager may then move it to a swap-droid check point).

#include "Vesk.LD.Runtime/model/Unit.h"
#include "game/gadgets/droid/SwapDroid.h"

class SwapDroidUnit : public Unit {
public:
    static constexpr const char* kTemplatePath = "Units/Swap Droid";
    static constexpr float kAreaRadius = 2.5f;

    engine::Ref<SwapDroid> swapDroid;

    void ResetState() override;
    void ResetRespawnState() override { ResetState(); }

    static void RegisterTemplate();
};
