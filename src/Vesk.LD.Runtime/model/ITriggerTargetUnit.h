#pragma once
// The role of a unit that is triggered: its target component.

class TriggerTarget;
class Unit;
namespace engine {
class Transform;
}

class ITriggerTargetUnit {
public:
    virtual ~ITriggerTargetUnit() = default;
    virtual ::TriggerTarget* TriggerTarget() = 0;
    virtual engine::Transform* targetTransform() = 0;
    virtual Unit* unit() = 0;
};
