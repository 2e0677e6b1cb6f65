#pragma once
// The receiving end of a trigger link: an on/off state that sources set, the wires that show it, and
// the gadget's reaction hooks. A disabled target ignores state changes.

#include "Vesk.LD.Runtime/model/Wire.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <functional>
#include <optional>
#include <vector>

class ITriggerTargetUnit;
class TriggerSource;

class TriggerTarget : public engine::EventListener {
public:
    // Out of line, so that the held references need only forward declarations here.
    ~TriggerTarget() override;

    std::optional<std::vector<engine::Ref<TriggerSource>>> sources;
    std::vector<engine::Ref<Wire>> _wires;

    void OnDestroy() override;
    virtual void Reset();
    virtual void Activate() {}
    virtual void DeActivate() {}
    virtual void Cancel();
    virtual void SetState(bool value);

    bool State() const { return state; }
    void Toggle() { SetState(!state); }
    void AddSource(TriggerSource* source);
    void RemoveSource(TriggerSource* source);
    void AddWire(Wire* wire) { _wires.emplace_back(wire); }
    void RemoveAllWire() { _wires.clear(); }
    // Last to first, so that the callback may remove the current source.
    void ProcessAllSource(const std::function<void(TriggerSource&)>& callback);
    bool HaveSource() const;
    ITriggerTargetUnit* GetUnit();
    bool IsTriggerByKitty() const;

protected:
    const engine::ListenerTable& Listeners() const override;
    bool state = false;

private:
    // The role's component, so that the cache reads as none once it is gone.
    engine::Ref<engine::Component> parentUnit_;
    bool unitLooked_ = false;
};
