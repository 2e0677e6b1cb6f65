#include "engine/physics2d/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace engine::phys2d {

namespace {

constexpr float kMinHalfExtent = 1e-4f;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool RefuseInput(const char* query, bool finite) {
    if (finite)
        return false;
    Log::Error("Physics2D.{}: the input is not finite; no hits", query);
    return true;
}

b2Vec2 B(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V(b2Vec2 v) {
    return {v.x, v.y};
}

struct Collect {
    const b2DynamicTree* tree;
    std::vector<int32_t>* out;
    bool QueryCallback(int32 id) {
        out->push_back(id);
        return true;
    }
    float RayCastCallback(const b2RayCastInput& input, int32 id) {
        out->push_back(id);
        return input.maxFraction;
    }
};

bool Accept(const Collider2D& collider, LayerMask mask, bool hitTriggers) {
    return mask.Contains(collider.gameObject()->layer()) && (hitTriggers || !collider.isTrigger());
}

Collider2D* ColliderOf(const b2DynamicTree& tree, int32_t id) {
    return static_cast<Collider2D*>(tree.GetUserData(id));
}

b2PolygonShape QueryBox(Vector2 center, Vector2 size, float angle) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent), B(center), angle * Mathf::Deg2Rad);
    box.m_radius = 0;
    return box;
}

b2CircleShape QueryCircle(Vector2 center, float radius) {
    b2CircleShape circle;
    circle.m_p = B(center);
    circle.m_radius = std::max(radius, 0.0f);
    return circle;
}

// Sorts by id and copies what fits.
int FinishOverlaps(std::vector<Collider2D*>& found, std::span<Collider2D*> results) {
    std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return int(count);
}

int FinishCasts(std::vector<RaycastHit2D>& found, std::span<RaycastHit2D> results) {
    std::sort(found.begin(), found.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
    });
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return int(count);
}

// The ids of the colliders whose boxes meet `box`, in the world's reused scratch list.
std::vector<int32_t>& Candidates(PhysicsWorld2D& world, const b2AABB& box) {
    auto& candidates = world.candidates();
    candidates.clear();
    Collect collect{&world.tree(), &candidates};
    world.tree().Query(&collect, box);
    return candidates;
}

// The accepted colliders meeting `box` that pass `touches`, sorted by id.
template <class Touches>
int OverlapIn(const b2AABB& box, LayerMask mask, std::span<Collider2D*> results, Touches touches) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    auto& found = world.colliderScratch();
    found.clear();
    const bool triggers = world.settings().queriesHitTriggers;
    for (int32_t id : Candidates(world, box)) {
        Collider2D* collider = ColliderOf(world.tree(), id);
        if (Accept(*collider, mask, triggers) && touches(collider->worldShape()))
            found.push_back(collider);
    }
    return FinishOverlaps(found, results);
}

int OverlapShape(const b2Shape& shape, LayerMask mask, std::span<Collider2D*> results) {
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return OverlapIn(box, mask, results,
                     [&](const b2Shape& target) { return b2TestOverlap(&target, 0, &shape, 0, xf, xf); });
}

float CastLength(float distance) {
    return std::clamp(distance, 0.0f, Physics2D::kMaxCastDistance);
}

// Casts `shape` (placed at `origin`) along the unit `direction`: first the colliders it starts in,
// at distance 0, since b2ShapeCast reports nothing for them; then the swept hits.
int CastShape(const b2Shape& shape, Vector2 origin, Vector2 direction, float length, LayerMask mask,
              std::span<RaycastHit2D> results) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    const b2Transform& xf = PhysicsWorld2D::Identity();
    const b2Vec2 translation = length * B(direction);
    b2AABB start, swept;
    shape.ComputeAABB(&start, xf, 0);
    swept = start;
    swept.lowerBound += b2Min(translation, b2Vec2(0, 0));
    swept.upperBound += b2Max(translation, b2Vec2(0, 0));
    auto& found = world.hitScratch();
    found.clear();
    const bool triggers = world.settings().queriesHitTriggers;
    for (int32_t id : Candidates(world, swept)) {
        Collider2D* collider = ColliderOf(world.tree(), id);
        if (!Accept(*collider, mask, triggers))
            continue;
        const b2Shape& target = collider->worldShape();
        if (b2TestOverlap(&target, 0, &shape, 0, xf, xf)) {
            found.push_back({collider, origin, -direction, 0, 0, origin});
            continue;
        }
        if (length <= 0)
            continue;
        b2ShapeCastInput input;
        input.proxyA.Set(&target, 0);
        input.proxyB.Set(&shape, 0);
        input.transformA = xf;
        input.transformB = xf;
        input.translationB = translation;
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input))
            continue;
        // b2ShapeCast stops a margin short of contact, and shrinks circles a little; close the gap
        // measured between the true shapes along the direction, so that face-on hits are exact.
        float travelled = output.lambda * length;
        b2Transform moved = xf;
        moved.p = travelled * B(direction);
        b2DistanceInput gapInput;
        gapInput.proxyA = input.proxyA;
        gapInput.proxyB = input.proxyB;
        gapInput.transformA = xf;
        gapInput.transformB = moved;
        gapInput.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput core;
        b2Distance(&core, &cache, &gapInput);
        Vector2 normal = V(output.normal);
        Vector2 point = V(output.point);
        if (core.distance > 0) {
            const Vector2 outward = (V(core.pointB) - V(core.pointA)) / core.distance;
            const float gap = core.distance - target.m_radius - shape.m_radius;
            const float approach = -Vector2::Dot(direction, outward);
            if (approach > 1e-4f)
                travelled = std::clamp(travelled + gap / approach, 0.0f, length);
            normal = outward;
            point = V(core.pointA) + outward * target.m_radius;
        }
        if (Vector2::Dot(normal, direction) > 0)
            normal = -normal;
        found.push_back({collider, point, normal.normalized(), travelled, length > 0 ? travelled / length : 0,
                         origin + direction * travelled});
    }
    return FinishCasts(found, results);
}

} // namespace

int Physics2D::OverlapPoint(Vector2 point, LayerMask mask, std::span<Collider2D*> results) {
    if (RefuseInput("OverlapPoint", Finite(point)))
        return 0;
    b2AABB box;
    box.lowerBound = box.upperBound = B(point);
    return OverlapIn(box, mask, results, [&](const b2Shape& target) {
        return target.TestPoint(PhysicsWorld2D::Identity(), B(point));
    });
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, LayerMask mask) {
    Collider2D* result = nullptr;
    return OverlapPoint(point, mask, std::span<Collider2D*>(&result, 1)) ? result : nullptr;
}

int Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                          std::span<Collider2D*> results) {
    if (RefuseInput("OverlapBox", Finite(center) && Finite(size) && std::isfinite(angle)))
        return 0;
    return OverlapShape(QueryBox(center, size, angle), mask, results);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask) {
    Collider2D* result = nullptr;
    return OverlapBox(center, size, angle, mask, std::span<Collider2D*>(&result, 1)) ? result : nullptr;
}

int Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<Collider2D*> results) {
    if (RefuseInput("OverlapCircle", Finite(center) && std::isfinite(radius)))
        return 0;
    return OverlapShape(QueryCircle(center, radius), mask, results);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
    Collider2D* result = nullptr;
    return OverlapCircle(center, radius, mask, std::span<Collider2D*>(&result, 1)) ? result : nullptr;
}

int Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                       std::span<RaycastHit2D> results) {
    if (RefuseInput("Raycast", Finite(origin) && Finite(direction) && !std::isnan(distance)))
        return 0;
    if (direction.sqrMagnitude() == 0)
        return 0;
    const Vector2 dir = direction.normalized();
    const float length = CastLength(distance);
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2RayCastInput input;
    input.p1 = B(origin);
    input.p2 = B(origin + dir * length);
    input.maxFraction = 1;
    auto& candidates = world.candidates();
    candidates.clear();
    Collect collect{&world.tree(), &candidates};
    if (length > 0) {
        world.tree().RayCast(&collect, input);
    } else {
        b2AABB box;
        box.lowerBound = box.upperBound = input.p1;
        world.tree().Query(&collect, box);
    }
    auto& found = world.hitScratch();
    found.clear();
    const bool triggers = world.settings().queriesHitTriggers;
    for (int32_t id : candidates) {
        Collider2D* collider = ColliderOf(world.tree(), id);
        if (!Accept(*collider, mask, triggers))
            continue;
        const b2Shape& shape = collider->worldShape();
        if (shape.TestPoint(xf, input.p1)) {
            found.push_back({collider, origin, -dir, 0, 0, origin});
            continue;
        }
        b2RayCastOutput output;
        if (length > 0 && shape.RayCast(&output, input, xf, 0)) {
            const Vector2 point = origin + dir * (length * output.fraction);
            found.push_back(
                {collider, point, V(output.normal), length * output.fraction, output.fraction, point});
        }
    }
    return FinishCasts(found, results);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    RaycastHit2D hit;
    Raycast(origin, direction, distance, mask, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

int Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                       LayerMask mask, std::span<RaycastHit2D> results) {
    if (RefuseInput("BoxCast", Finite(origin) && Finite(size) && std::isfinite(angle) && Finite(direction) &&
                                   !std::isnan(distance)))
        return 0;
    if (direction.sqrMagnitude() == 0)
        return 0;
    return CastShape(QueryBox(origin, size, angle), origin, direction.normalized(), CastLength(distance),
                     mask, results);
}

RaycastHit2D Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                                LayerMask mask) {
    RaycastHit2D hit;
    BoxCast(origin, size, angle, direction, distance, mask, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                          std::span<RaycastHit2D> results) {
    if (RefuseInput("CircleCast",
                    Finite(origin) && std::isfinite(radius) && Finite(direction) && !std::isnan(distance)))
        return 0;
    if (direction.sqrMagnitude() == 0)
        return 0;
    return CastShape(QueryCircle(origin, radius), origin, direction.normalized(), CastLength(distance), mask,
                     results);
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   LayerMask mask) {
    RaycastHit2D hit;
    CircleCast(origin, radius, direction, distance, mask, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

ColliderDistance2D Physics2D::Distance(Collider2D& a, Collider2D& b) {
    ColliderDistance2D result;
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    if (!a.inWorld() || !b.inWorld() || !a.hasShape() || !b.hasShape() || &a == &b)
        return result;
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2DistanceInput input;
    input.proxyA.Set(&a.worldShape(), 0);
    input.proxyB.Set(&b.worldShape(), 0);
    input.transformA = xf;
    input.transformB = xf;
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    result.isValid = true;
    if (output.distance > 0) {
        result.distance = output.distance;
        result.pointA = V(output.pointA);
        result.pointB = V(output.pointB);
        result.normal = (result.pointB - result.pointA) / output.distance;
        return result;
    }
    // Overlapping (touching included): the depth comes from the manifold's deepest point.
    result.isOverlapped = true;
    b2WorldManifold manifold;
    const int points = PhysicsWorld2D::Manifold(a, b, manifold);
    if (points == 0) {
        result.pointA = result.pointB = V(output.pointA);
        return result;
    }
    int deepest = 0;
    for (int i = 1; i < points; ++i)
        if (manifold.separations[i] < manifold.separations[deepest])
            deepest = i;
    const float depth = std::min(manifold.separations[deepest], 0.0f);
    const Vector2 n = V(manifold.normal);
    const Vector2 mid = V(manifold.points[deepest]);
    result.distance = depth;
    result.normal = n;
    result.pointA = mid - n * (0.5f * depth);
    result.pointB = mid + n * (0.5f * depth);
    return result;
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0..31 (got {} and {})", layerA, layerB);
        return;
    }
    auto& matrix = PhysicsWorld2D::Get().settings().collisionMatrix;
    if (ignore) {
        matrix[size_t(layerA)] &= ~(1u << layerB);
        matrix[size_t(layerB)] &= ~(1u << layerA);
    } else {
        matrix[size_t(layerA)] |= 1u << layerB;
        matrix[size_t(layerB)] |= 1u << layerA;
    }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsWorld2D::Get().LayersCollide(layerA, layerB);
}

bool Physics2D::queriesHitTriggers() {
    return PhysicsWorld2D::Get().settings().queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool value) {
    PhysicsWorld2D::Get().settings().queriesHitTriggers = value;
}

} // namespace engine::phys2d
