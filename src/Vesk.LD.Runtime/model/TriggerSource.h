#pragma once
// The sending end of a trigger link: the ordered targets a button, switch, room or key reference sets.
// Every operation keeps both ends in step except `Clear`.

#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <optional>
#include <vector>

class TriggerTarget;
class ITriggerSourceUnit;

class TriggerSource : public engine::EventListener {
public:
    // Out of line, so that the held references need only forward declarations here.
    ~TriggerSource() override;

    // Missing until the first target is added; the order is the stored order of the links.
    std::optional<std::vector<engine::Ref<TriggerTarget>>> targets;

    bool haveTarget() const { return targets && !targets->empty(); }
    void AddTarget(TriggerTarget* target);
    // An index at or past the end appends.
    void SetTarget(int index, TriggerTarget* target);
    void RemoveTarget(int index);
    // Every slot that holds the target.
    void RemoveTarget(TriggerTarget* target);
    // The list becomes exactly these targets in this order, duplicates and all.
    void SetTargets(const std::vector<TriggerTarget*>& list);
    // Empties the list; the targets keep this source in theirs.
    void Clear();
    ITriggerSourceUnit* GetUnit();
    // Sets every present target, in list order.
    void SetTargetsState(bool state);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // The target keeps this source while any slot still holds it.
    void ForgetIfUnheld(TriggerTarget* target);
    // The role's component, so that the cache reads as none once it is gone.
    engine::Ref<engine::Component> parentUnit_;
    bool unitLooked_ = false;
};
