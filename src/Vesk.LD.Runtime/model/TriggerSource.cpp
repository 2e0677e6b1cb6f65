/*
 * Keeps an ordered list of targets and mirrors it in each target's list of sources. The operations
 * that replace or remove slots change the list first and then call ForgetIfUnheld, which searches
 * what is left and cuts the back link only when no slot holds the target. References can read as
 * none once a target is gone, so they are tested before use.
 */
#include "Vesk.LD.Runtime/model/TriggerSource.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/GameObject.h"

#include <algorithm>

TriggerSource::~TriggerSource() = default;

const engine::ListenerTable& TriggerSource::Listeners() const {
    static const engine::ListenerTable table;
    return table;
}

void TriggerSource::AddTarget(TriggerTarget* target) {
    if (!targets)
        targets.emplace();
    // A null target matches a slot that reads as none, so it is appended only when there is no
    // such slot.
    if (std::any_of(targets->begin(), targets->end(), [&](const auto& held) { return held.Get() == target; }))
        return;
    targets->emplace_back(target);
    if (target)
        target->AddSource(this);
}

void TriggerSource::SetTarget(int index, TriggerTarget* target) {
    if (!targets)
        targets.emplace();
    if (index < 0 || static_cast<std::size_t>(index) >= targets->size()) {
        AddTarget(target);
        return;
    }
    auto& slot = (*targets)[static_cast<std::size_t>(index)];
    // A copy, as the slot is overwritten next. The back link is checked after that, so setting the
    // same target again finds it still held and keeps the link.
    const engine::Ref<TriggerTarget> replaced = slot;
    slot = target;
    ForgetIfUnheld(replaced.Get());
    if (target)
        target->AddSource(this);
}

// The slot itself goes, not the first slot that holds the same target: a target may be held twice.
void TriggerSource::RemoveTarget(int index) {
    if (!targets || index < 0 || static_cast<std::size_t>(index) >= targets->size())
        return;
    const engine::Ref<TriggerTarget> removed = (*targets)[static_cast<std::size_t>(index)];
    targets->erase(targets->begin() + index);
    ForgetIfUnheld(removed.Get());
}

void TriggerSource::RemoveTarget(TriggerTarget* target) {
    if (!targets)
        return;
    // The size shows whether a slot was removed; a target that was not in the list is left alone.
    const auto size = targets->size();
    std::erase_if(*targets, [&](const auto& held) { return held.Get() == target; });
    if (targets->size() != size)
        ForgetIfUnheld(target);
}

void TriggerSource::SetTargets(const std::vector<TriggerTarget*>& list) {
    if (!targets)
        targets.emplace();
    // The new list must be in place before the old targets are checked. Going from A, B to B, C, A
    // loses this source, B is found again and keeps it, and C gains it.
    const auto old = *targets;
    targets->assign(list.begin(), list.end());
    for (const auto& held : old)
        ForgetIfUnheld(held.Get());
    for (TriggerTarget* target : list)
        if (target)
            target->AddSource(this);
}

void TriggerSource::ForgetIfUnheld(TriggerTarget* target) {
    if (!target || (targets && std::any_of(targets->begin(), targets->end(),
                                           [&](const auto& held) { return held.Get() == target; })))
        return;
    target->RemoveSource(this);
}

void TriggerSource::Clear() {
    if (targets)
        targets->clear();
}

ITriggerSourceUnit* TriggerSource::GetUnit() {
    // The parent is searched for once, even when none is found. The role is stored as its
    // component, which a Ref can hold, and cast back on each call.
    if (!unitLooked_) {
        parentUnit_ = dynamic_cast<engine::Component*>(GetComponentInParent<ITriggerSourceUnit>(true));
        unitLooked_ = true;
    }
    return dynamic_cast<ITriggerSourceUnit*>(parentUnit_.Get());
}

void TriggerSource::SetTargetsState(bool value) {
    if (!targets)
        return;
    // SetState runs the targets' own hooks, which may change this list, so the loop walks a copy
    // and tests each reference just before its use.
    const auto snapshot = *targets;
    for (const auto& target : snapshot)
        if (TriggerTarget* live = target.Get())
            live->SetState(value);
}
