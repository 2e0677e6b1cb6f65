#include "game/gadgets/gates/FollowPath.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void FollowPath::Awake() {
    engine::SplineFollower* path = follower.Get();
    if (!path || listening_)
        return;
    listening_ = true;
    // The follower outlives no path of its own: it is the path's child, so the handle is enough.
    const auto arrived = [self = engine::Ref<FollowPath>(this)](double) {
        if (FollowPath* live = self.Get(); live && live->isActiveAndEnabled())
            live->OnEndReached();
    };
    path->onEndReached.push_back(arrived);
    path->onBeginningReached.push_back(arrived);
}

void FollowPath::OnEndReached() {
    GameUtil::Dispatch(this, GameEvent::FollowPathEndReached, follower.Get());
}

void FollowPath::Activate() {
    if (engine::SplineFollower* path = follower.Get())
        path->StartFollowing();
}

void FollowPath::DeActivate() {
    if (engine::SplineFollower* path = follower.Get())
        path->StopFollowing();
}

void FollowPath::Reset() {
    TriggerTarget::Reset();
    if (engine::SplineFollower* path = follower.Get())
        path->StopFollowing();
    StillMotion();
}

void FollowPath::StillMotion() {
    if (MovingMotion* moving = motion.Get()) {
        moving->Reset();
        moving->SetLastPos(moving->transform()->position());
    }
}

void FollowPath::Update() {
    MovingMotion* moving = motion.Get();
    if (!moving)
        return;
    const engine::Vector3 at = moving->transform()->position();
    moving->ComputeSpeed(at);
    // Held at a time scale of 0, so the step over the pause is not lost.
    if (engine::Time::deltaTime() > 0)
        moving->SetLastPos(at);
}
