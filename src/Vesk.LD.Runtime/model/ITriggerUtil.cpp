/*
 * Turns links between units into links between their trigger components. The calls fetch the
 * component from the unit each time; for a source without one they do nothing, or answer false or
 * -1. A source's target list is optional, and an absent list reads as having no targets.
 * UpdateTargetData() rebuilds the links from a record, using the same AddTarget() as a single link
 * does.
 */
#include "Vesk.LD.Runtime/model/ITriggerUtil.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/Wire.h"

#include <algorithm>

bool ITriggerUtil::HaveSource(ITriggerTargetUnit& target) {
    TriggerTarget* component = target.TriggerTarget();
    return component && component->HaveSource();
}

void ITriggerUtil::AddTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target) {
    if (TriggerSource* component = source.TriggerSource())
        component->AddTarget(target.TriggerTarget());
}

void ITriggerUtil::RemoveTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target) {
    if (TriggerSource* component = source.TriggerSource())
        component->RemoveTarget(target.TriggerTarget());
}

void ITriggerUtil::RemoveTarget(ITriggerSourceUnit& source, int targetIndex) {
    if (TriggerSource* component = source.TriggerSource())
        component->RemoveTarget(targetIndex);
}

// An absent list is created first, so that SetTarget() has a list to work on.
void ITriggerUtil::SetNewTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target, int index) {
    TriggerSource* component = source.TriggerSource();
    if (!component)
        return;
    if (!component->targets)
        component->targets.emplace();
    component->SetTarget(index, target.TriggerTarget());
}

int ITriggerUtil::GetTargetIndex(ITriggerSourceUnit& source, ITriggerTargetUnit& target) {
    TriggerSource* component = source.TriggerSource();
    if (!component || !component->targets)
        return -1;
    const auto& list = *component->targets;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& held) { return held.Get() == target.TriggerTarget(); });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool ITriggerUtil::ContainTarget(ITriggerSourceUnit& source, ITriggerTargetUnit& target) {
    return GetTargetIndex(source, target) >= 0;
}

// Full means at or above the limit: with a limit of 2, a list of two targets is full and a list of
// one is not.
bool ITriggerUtil::IsTargetFull(ITriggerSourceUnit& source) {
    TriggerSource* component = source.TriggerSource();
    if (source.MaxTargetCount() < 0 || !component || !component->targets)
        return false;
    return static_cast<int>(component->targets->size()) >= source.MaxTargetCount();
}

void ITriggerUtil::UpdateTargetData(ITriggerSourceUnit& source, const UnitData& record,
                                    const LayerGridManager& grid) {
    // A record without a uid list leaves the present links alone, whereas an empty list removes
    // them all.
    if (!record.refUIDs)
        return;
    TriggerSource* component = source.TriggerSource();
    if (!component)
        return;
    // Goes from the back, so that removing an entry does not shift the ones still to come. The
    // index is tested before it is lowered, which ends the unsigned count cleanly after 0.
    if (component->targets)
        for (std::size_t i = component->targets->size(); i-- > 0;)
            component->RemoveTarget(static_cast<int>(i));
    for (int32_t uid : *record.refUIDs) {
        Unit* unit = nullptr;
        if (!grid.TryGetUnit(uid, unit) || !unit)
            continue;
        // A uid may belong to a unit that cannot be triggered; the cast gives null for it and the
        // unit is passed over.
        if (auto* target = dynamic_cast<ITriggerTargetUnit*>(unit))
            AddTarget(source, *target);
    }
}
