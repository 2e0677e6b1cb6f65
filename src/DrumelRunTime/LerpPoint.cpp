/*
 * Works out a target between two anchors each frame and moves the object towards it with a damped
 * velocity that carries over between frames. Both fractions are clamped to 0 to 1.
 */
#include "DrumelRunTime/LerpPoint.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

#include <algorithm>

float LerpPoint::maxY() const {
    const engine::Transform* a = startPos.Get();
    const engine::Transform* b = endPos.Get();
    return a && b ? std::max(a->position().y, b->position().y) : 0.0f;
}

float LerpPoint::minY() const {
    const engine::Transform* a = startPos.Get();
    const engine::Transform* b = endPos.Get();
    return a && b ? std::min(a->position().y, b->position().y) : 0.0f;
}

void LerpPoint::Update() {
    const engine::Transform* a = startPos.Get();
    const engine::Transform* b = endPos.Get();
    if (!updating || !a || !b)
        return;
    midPos = engine::Vector3::Lerp(a->position(), b->position(), std::clamp(lerpValue, 0.0f, 1.0f));
    // maxY comes first, so 0 means the higher anchor and 1 the lower: heights 10 and 0 with 0.6
    // give 4.
    midPos.y = engine::Mathf::Lerp(maxY(), minY(), std::clamp(lerpValue2, 0.0f, 1.0f));
    // The same spring as the tween engine's spring follow, without a speed cap.
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 current = transform()->position();
    // The velocity is a step per frame, so it is added below without dt. At dt 0.02 a distance of
    // 1 adds 0.01, which friction scales by 0.96.
    velocitySpring += (midPos - current) * (dt / kSmoothTime * kAccelRate);
    velocitySpring *= 1.0f - dt * kFriction;
    transform()->SetPosition(current + velocitySpring);
}
