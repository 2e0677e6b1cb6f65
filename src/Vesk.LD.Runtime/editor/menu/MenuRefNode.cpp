/*
 * Ties one slot of a source unit's target list to a line and a highlight in the level. Init takes
 * the units and the slot, UpdateLineDraw works out the line's ends and draws both, and Dispose
 * takes both back. SetNewTarget and DeleteTarget edit the list through ITriggerUtil and read the
 * target uids before and after for the link trace. The highlighted_ flag tells SetNewTarget and
 * Dispose whether this node switched its target's highlight on.
 */
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LinkTrace.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void MenuRefNode::Init(Unit* inUnit, ITriggerSourceUnit* /*source*/, ITriggerTargetUnit* target,
                       int inIndex) {
    unit = inUnit;
    targetUnitObject = target ? target->unit() : nullptr;
    index = inIndex;
    // lineKey() is built from this id, so drawing and Dispose name the same line.
    drawId = gameObject()->GetInstanceID();
    SetFillCenterEnable(hasTarget());
}

ITriggerSourceUnit* MenuRefNode::sourceUnit() const {
    return dynamic_cast<ITriggerSourceUnit*>(unit.Get());
}

ITriggerTargetUnit* MenuRefNode::targetUnit() const {
    return dynamic_cast<ITriggerTargetUnit*>(targetUnitObject.Get());
}

void MenuRefNode::UpdateLineDraw() {
    UpdateLineData();
    DrawLine();
    DrawRect();
}

// 1.
void MenuRefNode::UpdateLineData() {
    drawId = gameObject()->GetInstanceID();
    drawStart = NodeWorldPos();
    const Unit* target = targetUnitObject.Get();
    // Without a target or its anchor both ends fall on the node, and the line has no length.
    const engine::Transform* anchor = target && hasTarget() ? target->lineRefNode() : nullptr;
    drawEnd = anchor ? anchor->position() : drawStart;
}

// 3.
void MenuRefNode::DrawRect() {
    Unit* target = targetUnitObject.Get();
    if (!target || !hasTarget())
        return;
    // Layer and colour are chosen just for this highlight and put back straight after it.
    ShapeRect::UseTopLayer();
    ShapeRect::UseValidColor();
    target->SetHighLight(true);
    ShapeRect::UseDefaultColor();
    ShapeRect::UseOriginLayer();
    highlighted_ = true;
}

// 5.
void MenuRefNode::SetNewTarget(Unit* newTarget) {
    Unit* source = unit.Get();
    ITriggerSourceUnit* role = sourceUnit();
    auto* target = dynamic_cast<ITriggerTargetUnit*>(newTarget);
    // A unit without the needed trigger role ends the call before anything is changed or recorded.
    if (!source || !role || !target)
        return;
    Unit* old = targetUnitObject.Get();
    // In the record, 0 stands for an empty slot, here as the old target and in DeleteTarget as the
    // new one.
    const int32_t oldUid = old ? old->uid() : 0;
    // Done while the old target is still at hand; the new one gets its highlight at the next
    // DrawRect.
    if (old && highlighted_)
        old->SetHighLight(false);
    highlighted_ = false;
    const std::vector<int32_t> before = LdEditCommandManager::TargetUids(*source);
    targetUnitObject = newTarget;
    ITriggerUtil::SetNewTarget(*role, *target, index);
    // The history rebuilds the list as it was from the list as it stands and the slot's change, so
    // its record follows the change.
    GameUtil::Dispatch(this, LDEvent::CommandRecordRefDrag, source->uid(), index, oldUid, newTarget->uid());
    LinkTrace::Targets(source->uid(), before, LdEditCommandManager::TargetUids(*source));
}

bool MenuRefNode::IsSourceContainTarget(Unit* candidate) const {
    ITriggerSourceUnit* role = sourceUnit();
    auto* target = dynamic_cast<ITriggerTargetUnit*>(candidate);
    // A source that no longer resolves, or a candidate without the target role, counts as not
    // contained.
    return role && target && ITriggerUtil::ContainTarget(*role, *target);
}

// 7.
void MenuRefNode::DeleteTarget() {
    Unit* source = unit.Get();
    ITriggerSourceUnit* role = sourceUnit();
    Unit* target = targetUnitObject.Get();
    ITriggerTargetUnit* targetRole = targetUnit();
    if (!source || !role || !target || !targetRole)
        return;
    target->SetHighLight(false);
    highlighted_ = false;
    // The list is also used to check the slot: with uids 5, 9, 5 and slot 2, the last 5 goes and
    // the first stays. If the slot no longer holds the target, or lies outside the list, removal
    // goes by the unit instead.
    const std::vector<int32_t> before = LdEditCommandManager::TargetUids(*source);
    // Only this slot goes: a list may hold the target twice, and the record covers one slot.
    if (index >= 0 && size_t(index) < before.size() && before[size_t(index)] == target->uid())
        ITriggerUtil::RemoveTarget(*role, index);
    else
        ITriggerUtil::RemoveTarget(*role, *targetRole);
    targetUnitObject = nullptr;
    GameUtil::Dispatch(this, LDEvent::CommandRecordRefDrag, source->uid(), index, target->uid(), 0);
    LinkTrace::Targets(source->uid(), before, LdEditCommandManager::TargetUids(*source));
}

// 8.
void MenuRefNode::Dispose() {
    // Removed by key and not through the target, so the line goes even when the target no longer
    // resolves.
    ShapeLine::Remove(lineKey());
    if (Unit* target = targetUnitObject.Get(); target && highlighted_)
        target->SetHighLight(false);
    highlighted_ = false;
}

void MenuRefNode::SendDrag() {
    GameUtil::Dispatch(this, LDEvent::DragReference, this);
}

void MenuRefNode::SendDrop() {
    GameUtil::Dispatch(this, LDEvent::DropReference, this);
}
