#pragma once
// An infinite plane given by its unit normal and its signed distance from the origin, as the map
// screens project pointer rays onto their drawing plane.

#include "engine/math/Vector3.h"
#include "engine/render/Ray.h"

#include <cmath>

namespace engine {

struct Plane {
    Vector3 normal = Vector3::forward();
    // The plane holds every point p with dot(normal, p) + distance = 0.
    float distance = 0;

    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }

    // The distance along the ray to the cut. False, with `enter` 0, when the ray runs parallel to
    // the plane; false, with the negative distance, when the cut lies behind the origin.
    bool Raycast(const Ray& ray, float& enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
        if (std::fabs(along) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = toPlane / along;
        return enter > 0;
    }
};

} // namespace engine
