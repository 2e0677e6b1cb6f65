/*
 * Holds a target's on/off state and passes each change on, first to its wires and then to the
 * Activate or DeActivate hook. The source list is the reverse side of the lists in TriggerSource,
 * which calls AddSource and RemoveSource as its slots change. When a play trace is open, a changed
 * target also gets a watch that reports its state.
 */
#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/TriggerSource.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace {

// Targets whose state the trace watches, by instance id: a watch is added at a target's first change.
std::unordered_set<int64_t>& Watched() {
    // A local static is created on first use, so it doesn't depend on the order in which static
    // objects of other files are built.
    static std::unordered_set<int64_t> watched;
    return watched;
}
const bool kReset = engine::StaticReset::Register([] { Watched().clear(); });

// "unit UID "TYPE" on|off" at the end of each frame in which the target's state changed.
void WatchState(TriggerTarget& target) {
    // The trace is tested first, so no id is recorded while it is closed and a target can still be
    // watched later. A repeated id makes insert report false, which keeps it to one watch for each
    // target.
    if (!engine::PlayTrace::IsOpen() || !Watched().insert(target.GetInstanceID()).second)
        return;
    // The watch may outlive the target, so it captures a reference and gives no text once that
    // reads as none.
    const engine::Ref<TriggerTarget> self(&target);
    engine::PlayTrace::AddWatch(
        "unit", engine::Ref<engine::Object>(self), [self]() -> std::optional<std::string> {
            TriggerTarget* watched = self.Get();
            ITriggerTargetUnit* role = watched ? watched->GetUnit() : nullptr;
            const Unit* unit = role ? role->unit() : nullptr;
            if (!unit)
                return std::nullopt;
            return fmt::format("{} \"{}\" {}", unit->uid(), UnitTypeExtensions::GetName(unit->type),
                               watched->State() ? "on" : "off");
        });
}

} // namespace

TriggerTarget::~TriggerTarget() = default;

const engine::ListenerTable& TriggerTarget::Listeners() const {
    static const engine::ListenerTable table;
    return table;
}

// Each RemoveTarget calls back into RemoveSource on this object and shortens the list being
// walked, which the backward loop in ProcessAllSource allows for.
void TriggerTarget::OnDestroy() {
    ProcessAllSource([this](TriggerSource& source) { source.RemoveTarget(this); });
}

// Writes the state directly, so neither the wires nor DeActivate hear of it.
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
    // Stored before anything is told, so wires and hooks read the new state. A chain of links that
    // leads back here with the same value stops at the test above.
    state = value;
    WatchState(*this);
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
    // A source is listed once even when several of its slots hold this target, so RemoveSource
    // needs to erase only one match.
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
    // The index is unsigned, so it is tested before it is lowered: three sources are visited as 2,
    // 1, 0.
    for (std::size_t i = sources->size(); i-- > 0;) {
        // A callback may remove more than the current source; indices now past the end are
        // skipped.
        if (i >= sources->size())
            continue;
        if (TriggerSource* source = (*sources)[i].Get())
            callback(*source);
    }
}

// References to sources that are gone don't count, so a list with slots can still give false.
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
    // Only the first slot decides: if its source is gone the answer is false, even with live
    // sources after it.
    TriggerSource* first = sources->front().Get();
    if (!first)
        return false;
    ITriggerSourceUnit* sourceUnit = first->GetUnit();
    Unit* unit = sourceUnit ? sourceUnit->unit() : nullptr;
    return unit && UnitTypeExtensions::IsKittyTriggerSource(unit->type);
}
