#pragma once
// The edit flow's base: hooks the level load calls before the editor exists. The game overrides them.

#include "Vesk.LD.Runtime/model/UnitData.h"
#include "engine/core/Component.h"

class LdEditFlowControl : public engine::Behaviour {
public:
    // Receives the records of the Player catalogue instead of a unit being made for them.
    virtual void UpdateByUnitData(UnitData /*record*/) {}
    // Called when a loaded level has no records.
    virtual void OnCreateLevel() {}
};
