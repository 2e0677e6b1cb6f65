#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/GameObject.h"

#include <algorithm>

TriggerTarget::~TriggerTarget() = default;

const engine::ListenerTable& TriggerTarget::Listeners() const {
    static const engine::ListenerTable table;
    return table;
}

void TriggerTarget::OnDestroy() {
    ProcessAllSource([this](TriggerSource& source) { source.RemoveTarget(this); });
}

void TriggerTarget::Reset() {
    SetEnabled(true);
    state = false;
}

void TriggerTarget::Cancel() {
    SetEnabled(false);
}

void TriggerTarget::SetState(bool value) {
    if (!enabled() || value == state)
        return;
    state = value;
    const auto wires = _wires;
    for (const auto& wire : wires)
        if (Wire* live = wire.Get())
            live->SetWireActivated(value);
    if (value)
        Activate();
    else
        DeActivate();
}

void TriggerTarget::AddSource(TriggerSource* source) {
    if (!sources)
        sources.emplace();
    if (std::none_of(sources->begin(), sources->end(),
                     [&](const auto& held) { return held.Get() == source; }))
        sources->emplace_back(source);
}

void TriggerTarget::RemoveSource(TriggerSource* source) {
    if (!sources)
        return;
    auto it = std::find_if(sources->begin(), sources->end(),
                           [&](const auto& held) { return held.Get() == source; });
    if (it != sources->end())
        sources->erase(it);
}

void TriggerTarget::ProcessAllSource(const std::function<void(TriggerSource&)>& callback) {
    if (!sources)
        return;
    for (std::size_t i = sources->size(); i-- > 0;) {
        if (i >= sources->size())
            continue;
        if (TriggerSource* source = (*sources)[i].Get())
            callback(*source);
    }
}

bool TriggerTarget::HaveSource() const {
    return sources &&
           std::any_of(sources->begin(), sources->end(), [](const auto& held) { return bool(held); });
}

ITriggerTargetUnit* TriggerTarget::GetUnit() {
    if (!unitLooked_) {
        parentUnit_ = dynamic_cast<engine::Component*>(GetComponentInParent<ITriggerTargetUnit>(true));
        unitLooked_ = true;
    }
    return dynamic_cast<ITriggerTargetUnit*>(parentUnit_.Get());
}

bool TriggerTarget::IsTriggerByKitty() const {
    if (!sources || sources->empty())
        return false;
    TriggerSource* first = sources->front().Get();
    if (!first)
        return false;
    ITriggerSourceUnit* sourceUnit = first->GetUnit();
    Unit* unit = sourceUnit ? sourceUnit->unit() : nullptr;
    return unit && UnitTypeExtensions::IsKittyTriggerSource(unit->type);
}
