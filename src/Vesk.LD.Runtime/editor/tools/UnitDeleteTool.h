#pragma once
// The eraser: the unit under the cursor shows in the invalid colour, and a release, or each cell
// entered while the button is held, deletes the unit there. Player units and the level's own record
// stay.

#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LdToolControl;
class Unit;

class UnitDeleteTool : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    engine::Ref<Unit> selectUnit;

    void Enter(UnitLayerMask mask);
    void FreeMove();
    // Deletes the unit under the cursor when it may go.
    void Exit();
    void DeSelectLast();
};
