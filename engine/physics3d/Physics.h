#pragma once
// The 3D queries over box and sphere colliders. None allocates: the caller passes a span and the
// query answers the count (overlaps by id, rays by distance then id); hits beyond the span are
// dropped after sorting. A ray ignores colliders that contain its origin.

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

#include <span>

namespace engine::phys3d {

class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class Physics {
public:
    static int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                          std::span<Collider*> results);
    static int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<Collider*> results);
    static int RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                          std::span<RaycastHit> results);
    static int RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, std::span<RaycastHit> results) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, mask, results);
    }
    // The nearest hit; `hit` is reset on a miss.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, LayerMask mask = LayerMask::Everything());
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        LayerMask mask = LayerMask::Everything()) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, mask);
    }

    static Vector3 gravity();
    static void SetGravity(Vector3 value);
};

} // namespace engine::phys3d
