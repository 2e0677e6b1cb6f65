#pragma once
// A trigger target that moves a solid body between two points. Here only what the characters read
// of it: the motion record its moves write, found on its object or its children when it wakes.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/gadgets/MovingMotion.h"

class PositionGate : public TriggerTarget {
public:
    void Awake() override;

    MovingMotion* movingMotion() const { return movingMotion_.Get(); }

private:
    engine::Ref<MovingMotion> movingMotion_;
};
