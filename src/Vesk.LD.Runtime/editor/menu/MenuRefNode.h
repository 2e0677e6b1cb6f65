#pragma once
// A link node of the unit edit menu: one slot of a trigger source's target list (or the empty node
// past the last slot, for adding a target). It draws its line to the slot's target and highlights it;
// the tool loop calls `SetNewTarget` on a drop it accepts, and a click removes that slot alone. Each
// change sends the history's record event with the slot's old and new target, once the list stands
// changed (the history rebuilds the old list from it). A slot whose target is gone shows empty, draws
// no line and highlights nothing; a drop fills it.

#include "Vesk.LD.Runtime/editor/menu/RefNodeBase.h"

class ITriggerSourceUnit;
class ITriggerTargetUnit;
class Unit;

class MenuRefNode : public RefNodeBase {
public:
    // The source unit, and the target unit of the slot (none for an empty slot); the trigger roles
    // are read from them at each use, so a unit gone reads as no link.
    engine::Ref<Unit> unit;
    engine::Ref<Unit> targetUnitObject;
    int index = 0;
    int64_t drawId = 0;

    void Init(Unit* inUnit, ITriggerSourceUnit* source, ITriggerTargetUnit* target, int inIndex);
    ITriggerSourceUnit* sourceUnit() const;
    ITriggerTargetUnit* targetUnit() const;
    bool hasTarget() const override { return targetUnit() != nullptr; }

    void UpdateLineDraw() override;
    void UpdateLineData();
    void DrawRect();
    void SetNewTarget(Unit* newTarget);
    bool IsSourceContainTarget(Unit* candidate) const;
    void DeleteTarget() override;
    void Dispose() override;
    ShapeLineKey lineKey() const override { return {ShapeLineSpace::MenuRefNode, drawId}; }

protected:
    void SendDrag() override;
    void SendDrop() override;

private:
    bool highlighted_ = false;
};
