/*
 * Turns the object along the movement offset that its LastPos tracks, easing the rotation through
 * a velocity kept between frames.
 */
#include "DrumelRunTime/LookForward.h"

#include "DrumelRunTime/GameUtil.h"
#include "DrumelRunTime/LastPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void LookForward::Awake() {
    lastPos = GameUtil::GetOrAddComponent<LastPos>(gameObject());
}

void LookForward::Update() {
    const LastPos* tracker = lastPos.Get();
    // A moving tracker has also stored a non-zero direction, so LookRotation is not given a zero
    // vector.
    if (!tracker || !tracker->isMoving())
        return;
    const engine::Quaternion goal =
        engine::Quaternion::LookRotation(tracker->nonZeroDirection) * engine::Quaternion::Euler(angleOffset);
    transform()->SetRotation(
        GameUtil::SmoothDamp(transform()->rotation(), goal, angularVel, smoothTime, maxSpeed));
}
