#pragma once
// The parent node of the unit edit menu: it draws its line to the unit's parent and highlights it;
// the tool loop calls `SetParent` on a drop it accepts, and a click removes the parent. Each change
// sends the history's record event before the link changes; a parent drop on the unit itself does
// nothing.

#include "Vesk.LD.Runtime/editor/menu/RefNodeBase.h"

class Unit;

class ParentRefNode : public RefNodeBase {
public:
    engine::Ref<Unit> unit;
    engine::Ref<Unit> parentUnit;

    void Init(Unit* inUnit);
    bool hasTarget() const override { return parentUnit.Get() != nullptr; }

    void UpdateLineDraw() override;
    void UpdateLineData();
    void DrawRect();
    void SetParent(Unit* newParentUnit);
    void DeleteTarget() override;
    void Dispose() override;
    ShapeLineKey lineKey() const override;

protected:
    void SendDrag() override;
    void SendDrop() override;

private:
    // The key taken at `Init`, so that the line is found again even when the unit is gone.
    int32_t lineUid_ = 0;
    bool highlighted_ = false;
};
