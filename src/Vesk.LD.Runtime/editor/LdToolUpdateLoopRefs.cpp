// The tool loop's part in links dragged out of the unit edit menu: while a node is dragged the loop
// stands in RefDrag with the candidates highlighted, and on the drop it decides whether the unit
// under the cursor takes the link; the node makes (and records) the change.

#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/editor/menu/MenuRefNode.h"
#include "Vesk.LD.Runtime/editor/menu/ParentRefNode.h"
#include "Vesk.LD.Runtime/editor/tools/RefDragTool.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/UnitType.h"

void LdToolUpdateLoop::LightDragCandidates(const std::function<bool(const Unit&)>& candidate) {
    ClearDragCandidates();
    const LayerGridManager* layers = layerManager.Get();
    if (!layers)
        return;
    ShapeRect::UseDefaultColor();
    layers->ProcessAllUnits(selectLayerMask, [&](Unit& unit) {
        // A unit lit already (a link node's target) keeps its own look, and its node clears it.
        if (candidate(unit) && !ShapeRect::IsShown(unit.uid())) {
            unit.SetHighLight(true);
            dragLit_.emplace_back(&unit);
        }
    });
}

void LdToolUpdateLoop::ClearDragCandidates() {
    for (const engine::Ref<Unit>& lit : dragLit_)
        if (Unit* unit = lit.Get())
            unit->SetHighLight(false);
    dragLit_.clear();
}

void LdToolUpdateLoop::SetTriggerTargetHighlight(bool on) {
    if (on)
        LightDragCandidates([](const Unit& unit) { return UnitTypeExtensions::IsTriggerTarget(unit.type); });
    else
        ClearDragCandidates();
}

void LdToolUpdateLoop::SetParentableHighlight(bool on, const Unit* exclude) {
    if (on)
        LightDragCandidates([exclude](const Unit& unit) { return unit.parentable && &unit != exclude; });
    else
        ClearDragCandidates();
}

bool LdToolUpdateLoop::AcceptsReferenceDrop(const MenuRefNode& node, Unit* unit) {
    Unit* target = unit ? unit->refUnit() : nullptr;
    return target && UnitTypeExtensions::IsTriggerTarget(target->type) && !node.IsSourceContainTarget(target);
}

bool LdToolUpdateLoop::AcceptsParentDrop(const ParentRefNode& node, Unit* unit) {
    Unit* parent = unit ? unit->refUnit() : nullptr;
    return parent && parent->parentable && parent != node.unit.Get();
}

void LdToolUpdateLoop::OnDragReference(MenuRefNode* /*node*/) {
    lastOperatingState = operatingState;
    operatingState = ToolType::RefDrag;
    if (RefDragTool* drag = refDragTool.Get())
        drag->EnterRefDrag(selectLayerMask);
    SetTriggerTargetHighlight(true);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void LdToolUpdateLoop::OnDropReference(MenuRefNode* node) {
    if (operatingState != ToolType::RefDrag)
        return;
    SetTriggerTargetHighlight(false);
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    if (RefDragTool* drag = refDragTool.Get())
        drag->Exit();
    if (Unit* selected = selectUnit.Get())
        selected->SetHoverHighLight(true);
    operatingState = lastOperatingState;
    if (!node)
        return;
    // Let go over the menu or a bar: the unit hidden under it was not aimed at.
    Unit* under = IsCursorOverUIs() ? nullptr : UnitUnderCursor();
    if (AcceptsReferenceDrop(*node, under)) {
        node->SetNewTarget(under->refUnit());
        GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
    } else {
        node->UpdateLineDraw();
    }
}

void LdToolUpdateLoop::OnDragParentReference(ParentRefNode* /*node*/) {
    lastOperatingState = operatingState;
    operatingState = ToolType::RefDrag;
    if (RefDragTool* drag = refDragTool.Get())
        drag->EnterParentRefDrag(selectLayerMask);
    SetParentableHighlight(true, selectUnit.Get());
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
}

void LdToolUpdateLoop::OnDropParentReference(ParentRefNode* node) {
    if (operatingState != ToolType::RefDrag)
        return;
    SetParentableHighlight(false, selectUnit.Get());
    GameUtil::Dispatch(this, LDEvent::SetLdToolVisible, false);
    if (RefDragTool* drag = refDragTool.Get())
        drag->Exit();
    if (Unit* selected = selectUnit.Get())
        selected->SetHoverHighLight(true);
    operatingState = lastOperatingState;
    if (!node)
        return;
    Unit* under = IsCursorOverUIs() ? nullptr : UnitUnderCursor();
    if (AcceptsParentDrop(*node, under)) {
        node->SetParent(under->refUnit());
        GameUtil::Dispatch(this, LDEvent::RefreshUnitEditMenu);
    } else {
        node->UpdateLineDraw();
    }
}
