#pragma once
// A trigger target that runs a spline follower while it is on and holds it where it is while off,
// announcing every arrival at either end of its path.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"
#include "engine/spline/SplineFollower.h"

class FollowPath : public TriggerTarget {
public:
    engine::Ref<engine::SplineFollower> follower;

    void Awake() override;
    void Activate() override;
    void DeActivate() override;
    void Reset() override;
    void OnEndReached();

private:
    bool listening_ = false;
};
