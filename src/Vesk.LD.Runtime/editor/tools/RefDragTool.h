#pragma once
// The cursor's feedback while a link is dragged out of the unit edit menu: over a unit that the drag
// may link to (a trigger target, or a unit that takes children) the cursor takes that unit's
// rectangle with the valid border; elsewhere it follows the pointer at one cell. The test is on the
// unit under the cursor itself; the drop, which the tool loop makes, resolves it to its reference
// unit first.

#include "Vesk.LD.Runtime/model/UnitLayer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LdToolControl;
class Unit;

class RefDragTool : public engine::Behaviour {
public:
    enum class RefDragMode { None = 0, Parent = 1, TriggerTarget = 2 };

    engine::Ref<LdToolControl> tool;
    UnitLayerMask selectLayerMask = UnitLayerMask::All;
    RefDragMode refDragMode = RefDragMode::None;

    void EnterRefDrag(UnitLayerMask mask);
    void EnterParentRefDrag(UnitLayerMask mask);
    // A cell entered with the button held.
    void Hold();
    // The drop.
    void Exit();
    // Whether a drag of the mode may end on the unit.
    static bool Qualifies(RefDragMode mode, const Unit& unit);
};
