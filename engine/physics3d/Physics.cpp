/*
 * Answers box, sphere and ray queries by testing the 3D world's colliders one after another. A
 * query refuses input that is not finite, gathers its hits in a scratch list owned by the world,
 * sorts them and copies as many as fit into the caller's span. The returned count is the number
 * copied, so hits beyond the span's size are dropped. Because the scratch lists are shared, a
 * query must finish with its list before another of the same kind starts.
 */
#include "engine/physics3d/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/PhysicsWorld3D.h"

#include <algorithm>
#include <cmath>

namespace engine::phys3d {

namespace {

// Slack for float rounding at faces, so that touching counts and a point computed on a surface
// counts as on it.
constexpr float kSlack = 1e-4f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// True means the query must stop; the callers then return 0 hits.
bool RefuseInput(const char* query, bool finite) {
    if (finite)
        return false;
    Log::Error("Physics.{}: the input is not finite; no hits", query);
    return true;
}

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// The box's local coordinates of a world point.
Vector3 ToLocal(const WorldShape& box, Vector3 point) {
    const Vector3 d = point - box.center;
    // Relies on the axes being unit length and at right angles: the dot product with each is then
    // the coordinate along it.
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

// Clamps the local coordinates to the half extents and builds the world point from them. A point
// inside comes back as itself, so its distance is zero. With half extents of 1, local (3, 0.5, 0)
// becomes (1, 0.5, 0).
Vector3 ClosestOnBox(const WorldShape& box, Vector3 point) {
    const Vector3 local = ToLocal(box, point);
    Vector3 result = box.center;
    for (int i = 0; i < 3; ++i) {
        const float h = Component(box.halfExtents, i);
        result += box.axes[size_t(i)] * std::clamp(Component(local, i), -h, h);
    }
    return result;
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axes: 3 face normals of each box and the 9 edge cross products.
    const Vector3 between = b.center - a.center;
    // Projects both boxes onto the axis: they are apart when their centers lie further from each
    // other than the two projected half extents together. The axis need not be unit length, since
    // both sides grow with it, which is why the slack is multiplied by its length too. Boxes with
    // half extents of 1 whose centers are 3 apart along x give 3 > 2.0001, so they are separated.
    auto separated = [&](Vector3 axis) {
        const float length = axis.sqrMagnitude();
        if (length < 1e-10f)
            return false; // parallel edges: the face axes decide
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += Component(a.halfExtents, i) * std::fabs(Vector3::Dot(a.axes[size_t(i)], axis));
            rb += Component(b.halfExtents, i) * std::fabs(Vector3::Dot(b.axes[size_t(i)], axis));
        }
        return std::fabs(Vector3::Dot(between, axis)) > ra + rb + kSlack * std::sqrt(length);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[size_t(i)]) || separated(b.axes[size_t(i)]))
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(Vector3::Cross(a.axes[size_t(i)], b.axes[size_t(j)])))
                return false;
    // No axis separates them, which for two boxes proves that they touch or overlap.
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.sphere && b.sphere) {
        const float reach = a.radius + b.radius + kSlack;
        return (a.center - b.center).sqrMagnitude() <= reach * reach;
    }
    if (a.sphere != b.sphere) {
        const WorldShape& sphere = a.sphere ? a : b;
        const WorldShape& box = a.sphere ? b : a;
        const float reach = sphere.radius + kSlack;
        // A sphere center inside the box is its own closest point, so the distance is zero and
        // even a radius of 0 overlaps.
        return (ClosestOnBox(box, sphere.center) - sphere.center).sqrMagnitude() <= reach * reach;
    }
    return BoxesOverlap(a, b);
}

bool Contains(const WorldShape& shape, Vector3 point) {
    if (shape.sphere) {
        const float reach = shape.radius + kSlack;
        return (point - shape.center).sqrMagnitude() <= reach * reach;
    }
    const Vector3 local = ToLocal(shape, point);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(Component(local, i)) > Component(shape.halfExtents, i) + kSlack)
            return false;
    return true;
}

// The entry distance of a ray (unit direction) that starts outside the shape, and the normal there.
bool RayHit(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
            Vector3& normal) {
    if (shape.sphere) {
        // Solves t² + 2bt + c = 0 for the distance t, which needs a unit direction. Starting 5
        // from the center of a sphere of radius 1 and aiming at it, b is -5 and c is 24, so the
        // discriminant is 1 and t is 4.
        const Vector3 m = origin - shape.center;
        const float b = Vector3::Dot(m, direction);
        const float c = m.sqrMagnitude() - shape.radius * shape.radius;
        const float discriminant = b * b - c;
        if (discriminant < 0)
            return false;
        const float t = -b - std::sqrt(discriminant);
        // A negative t means that the sphere lies behind the ray or around its origin.
        if (t < 0 || t > maxDistance)
            return false;
        distance = t;
        normal = (origin + direction * t - shape.center).normalized();
        return true;
    }
    const Vector3 localOrigin = ToLocal(shape, origin);
    // The ray is in the box while it is between all three pairs of faces, so enter keeps the
    // latest entry and exit the earliest way out. From local x = -5 along +x with half extents of
    // 1, it enters at 4 and leaves at 6; a maxDistance of 3 makes exit 3 and the ray misses.
    float enter = -Mathf::Infinity, exit = maxDistance;
    int enterAxis = -1;
    float enterSign = 0;
    for (int i = 0; i < 3; ++i) {
        const float o = Component(localOrigin, i);
        const float d = Vector3::Dot(direction, shape.axes[size_t(i)]);
        const float h = Component(shape.halfExtents, i);
        // Parallel to this pair of faces, where dividing by d would be meaningless: the ray misses
        // if it starts outside them, and otherwise this axis sets no limit.
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h)
                return false;
            continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        float sign = -1; // entering through the −h face
        // A ray running against the axis meets the +h face first, so the times swap and the normal
        // points along the axis.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit)
            return false;
    }
    // A negative entry means that the box is behind the ray or holds its origin.
    if (enterAxis < 0 || enter < 0)
        return false;
    distance = enter;
    normal = shape.axes[size_t(enterAxis)] * enterSign;
    return true;
}

// Only the layer decides, so trigger colliders are reported too.
bool Accept(const Collider& collider, LayerMask mask) {
    return mask.Contains(collider.gameObject()->layer());
}

int OverlapShape(const WorldShape& query, LayerMask mask, std::span<Collider*> results) {
    PhysicsWorld3D& world = PhysicsWorld3D::Get();
    auto& found = world.overlapScratch();
    found.clear();
    // Reused for each collider, so BuildShape must write every field that the tests read for its
    // kind of shape.
    WorldShape shape;
    // The mask is checked first, so a collider on another layer has no shape built and no error
    // logged.
    for (Collider* collider : world.colliders())
        if (Accept(*collider, mask) && collider->GetWorldShape(shape) && ShapesOverlap(shape, query))
            found.push_back(collider);
    // Ordering by id makes the result independent of the list's order; when the span is too short,
    // the lowest ids are kept.
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return int(count);
}

} // namespace

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask,
                        std::span<Collider*> results) {
    if (RefuseInput("OverlapBox", Finite(center) && Finite(halfExtents) && std::isfinite(orientation.x) &&
                                      std::isfinite(orientation.y) && std::isfinite(orientation.z) &&
                                      std::isfinite(orientation.w)))
        return 0;
    WorldShape query;
    query.center = center;
    // The tests need unit axes, so a quaternion of another length is brought to length 1 first.
    const Quaternion q = orientation.normalized();
    query.axes = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
    // Negative extents would give std::clamp a lower bound above its upper one.
    query.halfExtents = Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    return OverlapShape(query, mask, results);
}

int Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::span<Collider*> results) {
    if (RefuseInput("OverlapSphere", Finite(center) && std::isfinite(radius)))
        return 0;
    WorldShape query;
    query.sphere = true;
    query.center = center;
    // A negative radius counts as 0, which queries a single point.
    query.radius = std::max(radius, 0.0f);
    return OverlapShape(query, mask, results);
}

int Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                        std::span<RaycastHit> results) {
    // An infinite maxDistance is allowed and leaves the ray unbounded. NaN is refused because
    // comparisons with it are false, so it would limit nothing.
    if (RefuseInput("Raycast", Finite(origin) && Finite(direction) && !std::isnan(maxDistance)))
        return 0;
    if (direction.sqrMagnitude() == 0 || maxDistance < 0)
        return 0;
    // With a unit direction, the distances found are world units whatever length the caller
    // passed.
    const Vector3 dir = direction.normalized();
    PhysicsWorld3D& world = PhysicsWorld3D::Get();
    auto& found = world.hitScratch();
    found.clear();
    WorldShape shape;
    for (Collider* collider : world.colliders()) {
        if (!Accept(*collider, mask) || !collider->GetWorldShape(shape))
            continue;
        // A ray from inside (or on the surface of) a collider ignores it, so that a cast from a hit
        // point does not hit the surface it starts on.
        if (Contains(shape, origin))
            continue;
        float distance = 0;
        Vector3 normal;
        if (RayHit(shape, origin, dir, maxDistance, distance, normal))
            found.push_back({collider, origin + dir * distance, normal, distance});
    }
    // Nearest first, with equal distances ordered by id so that ties come out the same each time.
    std::sort(found.begin(), found.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
    });
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return int(count);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    // Reset first, so a miss leaves a default hit and not an earlier result.
    hit = RaycastHit();
    // The hits are sorted before copying, so a span of one receives the nearest.
    return RaycastAll(origin, direction, maxDistance, mask, std::span<RaycastHit>(&hit, 1)) > 0;
}

Vector3 Physics::gravity() {
    return PhysicsWorld3D::Get().gravity;
}

void Physics::SetGravity(Vector3 value) {
    PhysicsWorld3D::Get().gravity = value;
}

} // namespace engine::phys3d
