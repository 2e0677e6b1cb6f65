#pragma once
// Changes the selected unit's rectangle by the edge or corner grabbed: "Move Align" mirrors the change
// on the opposite side, uniformly scaled units follow the corner's diagonal. A result over other
// units, below the unit's least size or past the level's bounds gives the old rectangle back. The
// children are unlinked for the drag, so they keep their cells, and linked again at its end.

#include "Vesk.LD.Runtime/model/GridRect.h"
#include "Vesk.LD.Runtime/model/GridRectEdge.h"
#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/VectorInt.h"

#include <vector>

class LdResizeCursor;
class LdToolControl;
class Unit;

class UnitResizeTool : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;
    engine::Ref<LdResizeCursor> resizeCursor;
    bool MirrorResize = false;
    engine::Ref<Unit> selectUnit;
    GridRectEdge selectEdge = GridRectEdge::NONE;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    GridRect orgRect;
    engine::Vector2Int lastPos;
    engine::Vector2Int moveOffset;
    std::vector<engine::Ref<Unit>> childUnits;

    void Enter(Unit* unit, GridRectEdge edge, UnitLayerMask mask);
    void Hold();
    // True when the new rectangle was kept (and recorded).
    bool Exit();
    // The rectangle of the drag's start back, the children linked again, nothing recorded.
    void Cancel();

private:
    void PutBack(Unit& unit, bool keep);
};
