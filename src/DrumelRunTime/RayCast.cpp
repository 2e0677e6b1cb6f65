/*
 * Casts rays and keeps the hits in a buffer sized once in Awake, with hitCount telling how many
 * the latest cast found. A castCount of exactly 1 takes the single-hit path into slot 0; other
 * values ask for all hits. The position, normal and bounce helpers read slot 0, so they describe
 * the latest cast.
 */
#include "DrumelRunTime/RayCast.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <algorithm>

using engine::Vector3;
using engine::phys3d::Physics;

void RayCast::Awake() {
    // At least one slot, because CastOne writes slot 0 whatever castCount is.
    hitResult.assign(size_t(std::max(castCount, 1)), {});
}

void RayCast::Start() {
    UpdateCamera();
}

void RayCast::UpdateCamera() {
    mainCamera = engine::Camera::main();
}

bool RayCast::Cast(Vector3 origin, Vector3 direction) {
    lastDirection = direction;
    if (castCount == 1)
        return CastOne(origin, direction);
    hitCount = Physics::RaycastAll(origin, direction, maxDistance, layerMask, hitResult);
    return hitCount > 0;
}

bool RayCast::Cast(const engine::Ray& ray) {
    if (castCount == 1)
        return CastOne(ray);
    hitCount = Physics::RaycastAll(ray, maxDistance, layerMask, hitResult);
    return hitCount > 0;
}

bool RayCast::CastTouch() {
    return Cast(touchRay());
}

bool RayCast::CastOne(Vector3 origin, Vector3 direction) {
    hitCount = Physics::Raycast(origin, direction, hitResult[0], maxDistance, layerMask) ? 1 : 0;
    return hitCount > 0;
}

bool RayCast::CastOne(const engine::Ray& ray) {
    return CastOne(ray.origin, ray.direction);
}

bool RayCast::CastReflect() {
    // Slot 0 holds an empty record after a miss: there is nothing to bounce from.
    if (hitCount == 0)
        return false;
    // Both arguments are worked out before CastOne overwrites slot 0 with the bounce's own hit.
    return CastOne(hitPos(), Reflect(lastDirection));
}

// Mirrors the unit direction at the hit surface: d (0, -1, 0) with n (0, 1, 0) has a dot product
// of -1 and gives (0, 1, 0). A direction too short to normalize counts as zero and gives a zero
// result.
Vector3 RayCast::Reflect(Vector3 direction) const {
    const Vector3 d = direction.magnitude() > 0.00001f ? direction.normalized() : Vector3();
    const Vector3 n = hitNormal();
    return d - n * (2.0f * Vector3::Dot(d, n));
}

std::vector<Vector3> RayCast::list() const {
    std::vector<Vector3> points;
    // The second bound keeps the loop inside the buffer whatever hitCount says.
    for (int i = 0; i < hitCount && i < int(hitResult.size()); ++i)
        points.push_back(hitResult[size_t(i)].point);
    return points;
}

engine::Ray RayCast::touchRay() const {
    engine::Camera* camera = mainCamera.Get();
    if (!camera)
        return {};
    return camera->ScreenPointToRay(engine::Input::mousePosition());
}
