/*
 * Shows a unit's link to its parent as a line and a highlight, and edits that link. Init reads the
 * parent from the unit, UpdateLineDraw draws from it, and Dispose takes the drawing back.
 * SetParent and DeleteTarget dispatch the record with the old and new parent uids, then change
 * both the unit and the node's own parentUnit, and last write the link trace.
 */
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LinkTrace.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ParentRefNode::Init(Unit* inUnit) {
    unit = inUnit;
    lineUid_ = inUnit ? inUnit->uid() : 0;
    // A stored parent uid that names no unit shows as no parent.
    parentUnit = inUnit && inUnit->haveParent() ? inUnit->parentUnit.Get() : nullptr;
    SetFillCenterEnable(hasTarget());
}

ShapeLineKey ParentRefNode::lineKey() const {
    return {ShapeLineSpace::ParentRefNode, lineUid_};
}

void ParentRefNode::UpdateLineDraw() {
    UpdateLineData();
    DrawLine();
    DrawRect();
}

void ParentRefNode::UpdateLineData() {
    drawStart = NodeWorldPos();
    const Unit* parent = parentUnit.Get();
    const engine::Transform* anchor = parent ? parent->lineRefNode() : nullptr;
    // Without a parent or its anchor the line starts and ends on the node.
    drawEnd = anchor ? anchor->position() : drawStart;
}

void ParentRefNode::DrawRect() {
    Unit* parent = parentUnit.Get();
    if (!parent)
        return;
    // The layer and colour chosen here cover the parent's highlight alone and are put back after
    // it.
    ShapeRect::UseTopLayer();
    ShapeRect::UseValidColor();
    parent->SetHighLight(true);
    ShapeRect::UseDefaultColor();
    ShapeRect::UseOriginLayer();
    highlighted_ = true;
}

void ParentRefNode::SetParent(Unit* newParentUnit) {
    Unit* self = unit.Get();
    if (!self || !newParentUnit || newParentUnit == self)
        return;
    const Unit* old = parentUnit.Get();
    // A uid of 0 stands for no parent: giving unit 12, which has none, the parent 7 is recorded as
    // 12, 0, 7.
    GameUtil::Dispatch(this, LDEvent::CommandRecordParentRefDrag, self->uid(), old ? old->uid() : 0,
                       newParentUnit->uid());
    if (Unit* previous = parentUnit.Get(); previous && highlighted_)
        previous->SetHighLight(false);
    // Cleared for the new parent, which is highlighted at the next DrawRect.
    highlighted_ = false;
    parentUnit = newParentUnit;
    self->SetParent(newParentUnit);
    LinkTrace::Parent(self->uid(), newParentUnit->uid());
}

void ParentRefNode::DeleteTarget() {
    Unit* self = unit.Get();
    Unit* parent = parentUnit.Get();
    if (!self || !parent)
        return;
    // The reverse of a first link: taking parent 7 from unit 12 is recorded as 12, 7, 0.
    GameUtil::Dispatch(this, LDEvent::CommandRecordParentRefDrag, self->uid(), parent->uid(), 0);
    parent->SetHighLight(false);
    highlighted_ = false;
    self->SetParent(nullptr);
    parentUnit = nullptr;
    LinkTrace::Parent(self->uid(), 0);
}

void ParentRefNode::Dispose() {
    ShapeLine::Remove(lineKey());
    // A highlight this node did not switch on is left as it is.
    if (Unit* parent = parentUnit.Get(); parent && highlighted_)
        parent->SetHighLight(false);
    highlighted_ = false;
}

void ParentRefNode::SendDrag() {
    GameUtil::Dispatch(this, LDEvent::DragParentReference, this);
}

void ParentRefNode::SendDrop() {
    GameUtil::Dispatch(this, LDEvent::DropParentReference, this);
}
