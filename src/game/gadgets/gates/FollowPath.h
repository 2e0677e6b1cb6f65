#pragma once
// A trigger target that runs a spline follower while it is on and holds it where it is while off,
// announcing every arrival at either end of its path. The follower's motion reports the speed it
// moved at this frame, so characters standing on what rides the follower are carried with it.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/Object.h"
#include "engine/spline/SplineFollower.h"
#include "game/gadgets/MovingMotion.h"

class FollowPath : public TriggerTarget {
public:
    // After the follower's own Update has moved it this frame.
    static constexpr int ExecutionOrder = 1;

    engine::Ref<engine::SplineFollower> follower;
    // On the follower's object; placed by the follower, never by its speed.
    engine::Ref<MovingMotion> motion;

    void Awake() override;
    void OnDestroy() override;
    void Activate() override;
    void DeActivate() override;
    void Reset() override;
    void Update() override;
    void OnEndReached();
    // The follower placed without moving (reset, a new start head): no speed, no carried step.
    void StillMotion();

private:
    bool listening_ = false;
};
