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
    if (TriggerTarget* replaced = slot.Get())
        replaced->RemoveSource(this);
    slot = target;
    if (target)
        target->AddSource(this);
}

void TriggerSource::RemoveTarget(int index) {
    if (!targets || index < 0 || static_cast<std::size_t>(index) >= targets->size())
        return;
    RemoveTarget((*targets)[static_cast<std::size_t>(index)].Get());
}

void TriggerSource::RemoveTarget(TriggerTarget* target) {
    if (!targets)
        return;
    auto it = std::find_if(targets->begin(), targets->end(),
                           [&](const auto& held) { return held.Get() == target; });
    if (it == targets->end())
        return;
    targets->erase(it);
    if (target)
        target->RemoveSource(this);
}

void TriggerSource::Clear() {
    if (targets)
        targets->clear();
}

ITriggerSourceUnit* TriggerSource::GetUnit() {
    if (!unitLooked_) {
        parentUnit_ = dynamic_cast<engine::Component*>(GetComponentInParent<ITriggerSourceUnit>(true));
        unitLooked_ = true;
    }
    return dynamic_cast<ITriggerSourceUnit*>(parentUnit_.Get());
}

void TriggerSource::SetTargetsState(bool value) {
    if (!targets)
        return;
    const auto snapshot = *targets;
    for (const auto& target : snapshot)
        if (TriggerTarget* live = target.Get())
            live->SetState(value);
}
