#pragma once
// The role of a unit that triggers others: its source component and how many targets it may hold.

class TriggerSource;
class Unit;

class ITriggerSourceUnit {
public:
    virtual ~ITriggerSourceUnit() = default;
    virtual ::TriggerSource* TriggerSource() = 0;
    // Negative: no limit.
    virtual int MaxTargetCount() const = 0;
    virtual Unit* unit() = 0;
};
