#pragma once
// Quick edits of one unit's rectangle: each takes the unit off the grid, changes the rectangle, puts
// it back and asks the editor to refresh its selection, all through level-editor events.

#include "engine/math/VectorInt.h"

class Unit;

struct UnitUtil {
    UnitUtil() = delete;

    static void DoFlipHVAction(Unit& unit);
    // A square keeps its rectangle, but the three events are still raised.
    static void DoRotateClockwise90Action(Unit& unit);
    // The new size centred on the old rectangle; not calibrated afterwards.
    static void ScaleUnit(Unit& unit, engine::Vector2Int toSize);
};
