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
    // The follower is this path's child and tells no one else, so it never outlives the path with
    // these listeners (OnDestroy takes them away should the path go alone). `this` alone fits the
    // listener's own buffer, so the copy the follower tells an arrival from allocates nothing.
    const auto arrived = [this](double) {
        if (isActiveAndEnabled())
            OnEndReached();
    };
    path->onEndReached.push_back(arrived);
    path->onBeginningReached.push_back(arrived);
}

void FollowPath::OnDestroy() {
    TriggerTarget::OnDestroy();
    if (engine::SplineFollower* path = follower.Get(); path && listening_) {
        path->onEndReached.clear();
        path->onBeginningReached.clear();
    }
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
