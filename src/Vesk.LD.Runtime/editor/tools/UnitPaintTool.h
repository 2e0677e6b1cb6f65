#pragma once
// Drags a unit out as a rectangle: the press fixes one corner, the cursor the other, and the release
// keeps the unit when the rectangle is free and large enough; a refused one goes without a step.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "Vesk.LD.Runtime/model/UnitType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LdToolControl;
class Unit;

class UnitPaintTool : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;
    UnitType selectType = UnitType::Wall;
    UnitLayerMask selectCollision = UnitLayerMask::None;
    engine::Ref<Unit> selectUnit;
    GridRect drawRect;

    void SelectPrefab(UnitType type);
    void Enter();
    void Hold();
    // The painted unit once on the grid, or none when refused.
    Unit* Exit();
    // A gesture ended without its release: the unit being painted goes, nothing is recorded.
    void Cancel();

    void OnDestroy() override { Cancel(); }
};
