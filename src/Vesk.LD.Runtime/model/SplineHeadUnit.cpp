/*
 * Turns a path's end into a handle for the whole path: deletion, cloning, selection, highlighting
 * and toggles go to the body unit, while offset, rebuild and dirty marking go to the end's own
 * spline positioner. Either link may be empty, so each method looks it up afresh and otherwise
 * does nothing or returns a fallback.
 */
#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/LDEvent.h"
#include "Vesk.LD.Runtime/model/ShapeRect.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"

void SplineHeadUnit::DeleteEvent() {
    if (SplineBaseUnit* body = bodyUnit.Get())
        GameUtil::Dispatch(this, LDEvent::DeleteUnit, static_cast<Unit*>(body));
}

Unit* SplineHeadUnit::CloneUnit() {
    SplineBaseUnit* body = bodyUnit.Get();
    return body ? body->CloneUnit() : nullptr;
}

Unit* SplineHeadUnit::GetSelectUnit() {
    // An end without a path is selected as itself, so the caller gets a unit either way.
    SplineBaseUnit* body = bodyUnit.Get();
    return body ? static_cast<Unit*>(body) : this;
}

void SplineHeadUnit::SetHoverHighLight(bool on) {
    ShapeRect::UseTopLayer();
    ShapeRect::UseDefaultColor();
    // Goes through the override below, so the whole path lights up, not just this end.
    SetHighLight(on);
    Unit::SetHoverHighLight(on);
}

void SplineHeadUnit::SetHighLight(bool on) {
    if (SplineBaseUnit* body = bodyUnit.Get())
        body->SetHighLight(on);
}

void SplineHeadUnit::ToggleState(const std::string& key, int toggleIndex) {
    if (SplineBaseUnit* body = bodyUnit.Get())
        body->ToggleState(key, toggleIndex);
}

int SplineHeadUnit::GetToggleState(const std::string& key) const {
    const SplineBaseUnit* body = bodyUnit.Get();
    return body ? body->GetToggleState(key) : 0;
}

void SplineHeadUnit::SetOffset(engine::Vector2 offset) {
    if (engine::SplinePositioner* place = positioner.Get())
        place->SetMotionOffset(offset);
}

void SplineHeadUnit::EnterPlayState() {
    if (engine::SplinePositioner* place = positioner.Get())
        place->Rebuild();
}

void SplineHeadUnit::MarkDirty() {
    GameUtil::MarkDirty(positioner.Get());
}
