/*
 * Each frame aims at the target's facing, turned by `angleOffset` in that facing's own axes, and
 * carries `angularVel` between frames as the damping's state.
 */
#include "DrumelRunTime/FollowRotation.h"

#include "DrumelRunTime/GameUtil.h"

#include "engine/core/Transform.h"

void FollowRotation::Update() {
    engine::Transform* followed = target.Get();
    if (!followed)
        return;
    const engine::Quaternion goal = engine::Quaternion::LookRotation(followed->forward(), followed->up()) *
                                    engine::Quaternion::Euler(angleOffset);
    transform()->SetRotation(
        GameUtil::SmoothDamp(transform()->rotation(), goal, angularVel, smoothTime, maxSpeed));
}
