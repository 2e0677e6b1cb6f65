/*
 * Answers overlap, cast and distance queries against the collider shapes held by the 2D world.
 * Overlaps and casts refuse non-finite input, sync the world, take candidates from its tree,
 * filter them by mask and trigger setting, test the exact shapes, then sort the finds and copy
 * what fits into the caller's span. Casts first judge how the start stands against a collider and
 * sweep only when the two are apart. The candidate and result lists are scratch storage of the
 * world that queries share, so one query must be done with them before another begins.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/render/RenderSystem.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

namespace engine::phys2d {

namespace {

// The smallest half size of a query box: a width of 0 is tested as 0.0002, so the polygon keeps
// some area.
constexpr float kMinHalfExtent = 1e-4f;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Returns true when the query must stop. Casts refuse only a NaN distance and let an infinite one
// through, because CastLength() caps it.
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

// Visitor for the tree's box and ray walks that only gathers ids. Returning true keeps the box
// walk going, and returning the unchanged maxFraction keeps the ray at full length, so an early
// candidate never cuts off later ones.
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
    return PhysicsWorld2D::Accepts(collider, mask, hitTriggers);
}

Collider2D* ColliderOf(const b2DynamicTree& tree, int32_t id) {
    return static_cast<Collider2D*>(tree.GetUserData(id));
}

// Colliders lie all over memory: ask for the next candidates' memory while this one is tested.
void PrefetchAhead(const b2DynamicTree& tree, const std::vector<int32_t>& candidates, size_t index) {
    constexpr size_t kAhead = 3;
    // With 10 candidates, indices 0..6 fetch 3..9 and the last three have nothing left to ask for.
    if (index + kAhead >= candidates.size())
        return;
    const char* at = reinterpret_cast<const char*>(ColliderOf(tree, candidates[index + kAhead]));
    // One request per 64 bytes covers the whole base object, including the shapes stored in it.
    for (size_t line = 0; line < sizeof(Collider2D); line += 64)
        __builtin_prefetch(at + line);
}

b2PolygonShape QueryBox(Vector2 center, Vector2 size, float angle) {
    b2PolygonShape box;
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(size.y) * 0.5f, kMinHalfExtent), B(center), angle * Mathf::Deg2Rad);
    // Box2D gives polygons a thin skin by default; left in place, it would make the query reach
    // past the requested size.
    box.m_radius = 0;
    return box;
}

b2CircleShape QueryCircle(Vector2 center, float radius) {
    b2CircleShape circle;
    circle.m_p = B(center);
    // A negative radius becomes zero, which makes the circle a point.
    circle.m_radius = std::max(radius, 0.0f);
    return circle;
}

// Sorts by id and copies what fits.
int FinishOverlaps(std::vector<Collider2D*>& found, std::span<Collider2D*> results) {
    std::sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    // The count tells how many were written, not how many were found: 5 found with room for 3
    // gives 3, the ones with the lowest ids.
    const size_t count = std::min(found.size(), results.size());
    std::copy_n(found.begin(), count, results.begin());
    return int(count);
}

int FinishCasts(std::vector<RaycastHit2D>& found, std::span<RaycastHit2D> results) {
    // Nearest first. Equal distances are common, since every hit at the start has distance 0, and
    // the id then keeps the order independent of the tree.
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
    // This empties the list for anyone still holding it, so no query may start another while it
    // walks its candidates.
    candidates.clear();
    Collect collect{&world.tree(), &candidates};
    world.tree().Query(&collect, box);
    return candidates;
}

// Calls `take` with every accepted collider meeting `box` that passes `touches`, in tree order.
template <class Touches, class Take>
void ForEachTouching(PhysicsWorld2D& world, const b2AABB& box, LayerMask mask, Touches touches, Take take) {
    const bool triggers = world.settings().queriesHitTriggers;
    const auto& candidates = Candidates(world, box);
    for (size_t i = 0; i < candidates.size(); ++i) {
        PrefetchAhead(world.tree(), candidates, i);
        Collider2D* collider = ColliderOf(world.tree(), candidates[i]);
        // The tree compares boxes only, so a candidate counts once its real shape passes. The
        // filter goes first and spares refused colliders the shape test.
        if (Accept(*collider, mask, triggers) && touches(collider->worldShape()))
            take(collider);
    }
}

// The accepted colliders meeting `box` that pass `touches`, sorted by id.
template <class Touches>
int OverlapIn(const b2AABB& box, LayerMask mask, std::span<Collider2D*> results, Touches touches) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    // World shapes date from the last sync; without this call the query would see colliders where
    // they were before their latest move.
    world.Sync();
    auto& found = world.colliderScratch();
    found.clear();
    ForEachTouching(world, box, mask, touches, [&](Collider2D* collider) { found.push_back(collider); });
    return FinishOverlaps(found, results);
}

int OverlapShape(const b2Shape& shape, LayerMask mask, std::span<Collider2D*> results) {
    // Collider shapes and query shapes are both built in world coordinates already, which is why
    // identity transforms are passed here and in the casts.
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    return OverlapIn(box, mask, results,
                     [&](const b2Shape& target) { return PhysicsWorld2D::Overlap(target, shape); });
}

// A negative distance becomes 0, which the callers treat as a cast in place, and infinity becomes
// kMaxCastDistance. NaN passes through the clamp unchanged, so callers have to test for it
// themselves.
float CastLength(float distance) {
    return std::clamp(distance, 0.0f, Physics2D::kMaxCastDistance);
}

// Shapes closer than this (or sunk less deep) only touch.
constexpr float kTouchSlop = 1e-4f;
// Below this core distance the direction between the closest points is noise: the manifold decides.
constexpr float kCoreContact = 1e-5f;

// How a cast's start shape stands against a collider's shape.
struct StartContact {
    // Apart leaves the decision to the sweep, Touching counts only when the cast moves into the
    // surface, and Inside is a hit whatever the direction.
    enum Kind { Apart, Touching, Inside } kind = Apart;
    // For Touching: out of the collider, and the contact on its surface.
    Vector2 normal;
    Vector2 point;
};
// Carries no normal or point, because StartHit() reports the reversed direction and the cast's
// origin for this kind.
constexpr StartContact kInside{StartContact::Inside, {}, {}};

StartContact StartAgainst(const b2Shape& target, const b2Shape& shape) {
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2DistanceInput input;
    input.proxyA.Set(&target, 0);
    input.proxyB.Set(&shape, 0);
    input.transformA = xf;
    input.transformB = xf;
    // Measures the cores, the shapes without their radii, because with radii b2Distance reports 0
    // for every overlap and hides its depth. Two circles of radius 1 with centres 1.5 apart have a
    // core distance of 1.5 and a separation of -0.5, hence Inside.
    input.useRadii = false;
    b2SimplexCache cache;
    // An empty cache makes b2Distance start afresh instead of from an earlier simplex.
    cache.count = 0;
    b2DistanceOutput core;
    b2Distance(&core, &cache, &input);
    const float radii = target.m_radius + shape.m_radius;
    if (core.distance > kCoreContact) {
        const float separation = core.distance - radii;
        if (separation > kTouchSlop)
            return {};
        if (separation < -kTouchSlop)
            return kInside;
        // Point A lies on the collider's core and point B on the query shape's, so the difference
        // points out of the collider. Adding the collider's radius then moves the contact from its
        // core to its surface.
        const Vector2 outward = (V(core.pointB) - V(core.pointA)) / core.distance;
        return {StartContact::Touching, outward, V(core.pointA) + outward * target.m_radius};
    }
    // The cores meet or nearly do, as two boxes laid face to face may, so the normal and the depth
    // are taken from the contact manifold.
    b2WorldManifold manifold;
    const int points = PhysicsWorld2D::Manifold(target, shape, manifold);
    // No manifold points but a sliver of distance between the cores still counts as touching; at
    // distance 0 the cores meet and the start is inside.
    if (points == 0)
        return core.distance > 0
                   ? StartContact{StartContact::Touching, (V(core.pointB) - V(core.pointA)) / core.distance,
                                  V(core.pointA)}
                   : kInside;
    // The deepest point decides: separations of 0.00005 and -0.01 mean Inside, because one corner
    // is sunk in.
    float deepest = manifold.separations[0];
    for (int i = 1; i < points; ++i)
        deepest = std::min(deepest, manifold.separations[i]);
    if (deepest < -kTouchSlop)
        return kInside;
    if (deepest > kTouchSlop)
        return {};
    return {StartContact::Touching, V(manifold.normal), V(manifold.points[0])};
}

// StartAgainst for a ray's origin, without the general distance query where a face decides: the
// face the point lies farthest out of is no farther than the shape itself.
StartContact PointAgainst(const b2Shape& target, b2Vec2 p) {
    if (target.GetType() == b2Shape::e_circle) {
        const auto& circle = static_cast<const b2CircleShape&>(target);
        const b2Vec2 delta = p - circle.m_p;
        const float distance = delta.Length();
        const float separation = distance - circle.m_radius;
        if (separation > kTouchSlop)
            return {};
        if (separation < -kTouchSlop)
            return kInside;
        // At the exact centre there is no direction to divide out, so up stands in. This is
        // reached only when the circle's radius is itself within the slop; a larger circle has
        // already returned Inside.
        const Vector2 outward = distance > 0 ? V(delta) / distance : Vector2(0, 1);
        return {StartContact::Touching, outward, V(circle.m_p) + outward * circle.m_radius};
    }
    // A collider holds either a circle or a polygon, so whatever is not a circle can be cast to a
    // polygon.
    const auto& polygon = static_cast<const b2PolygonShape&>(target);
    float separation = -b2_maxFloat;
    int face = 0;
    for (int i = 0; i < polygon.m_count; ++i) {
        // The signed distance from the line through this face, negative on the inner side. The
        // largest over the faces gives the depth for an inner point, but only a lower bound of the
        // distance for an outer one.
        const float s = b2Dot(polygon.m_normals[i], p - polygon.m_vertices[i]);
        if (s > separation) {
            separation = s;
            face = i;
        }
    }
    if (separation > kTouchSlop)
        return {};
    if (separation < -kTouchSlop)
        return kInside;
    // A point 0.00008 out of both faces at a square corner passes the face test, yet it is about
    // 0.000113 from the corner, which is beyond the slop and therefore Apart.
    if (separation > 0) {
        // Just outside, perhaps beside a corner: the true distance decides.
        b2CircleShape point;
        point.m_p = p;
        point.m_radius = 0;
        return StartAgainst(target, point);
    }
    const Vector2 normal = V(polygon.m_normals[face]);
    // The separation is zero or slightly negative here, so subtracting it pushes the point out
    // onto the face.
    return {StartContact::Touching, normal, V(p) - normal * separation};
}

// The hit at the start of a cast, if the start counts: a start shape sunk into the collider, or one
// touching it while the direction points into it. False when the cast must sweep: the shapes are
// apart. `skip` is set when they touch and the cast leaves or slides along the collider, which a
// convex sweep then never meets again.
bool StartHit(const StartContact& start, Collider2D* collider, Vector2 origin, Vector2 direction,
              RaycastHit2D& hit, bool& skip) {
    skip = false;
    if (start.kind == StartContact::Apart)
        return false;
    if (start.kind == StartContact::Inside) {
        // A start inside has no surface point to offer, so the hit lies at the origin and its
        // normal faces back along the cast.
        hit = {collider, origin, -direction, 0, 0, origin};
        return true;
    }
    // Standing on a floor with normal (0, 1), a cast straight down gives -1 and hits at once,
    // while a sideways cast gives 0 and skips the floor.
    if (Vector2::Dot(direction, start.normal) < -kTouchSlop) {
        hit = {collider, start.point, start.normal, 0, 0, origin};
        return true;
    }
    skip = true;
    return false;
}

// A cast of no length or no direction: what the shape overlaps at the start (the overlap query's
// set), at distance 0 with a zero normal.
template <class Touches>
int CastInPlace(const b2AABB& box, Vector2 origin, LayerMask mask, std::span<RaycastHit2D> results,
                Touches touches) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    auto& found = world.hitScratch();
    found.clear();
    ForEachTouching(world, box, mask, touches, [&](Collider2D* collider) {
        found.push_back({collider, origin, Vector2::zero(), 0, 0, origin});
    });
    // These hits all have distance 0, so the sort orders them by id alone.
    return FinishCasts(found, results);
}

// Casts `shape` (placed at `origin`) along the unit `direction` over a positive `length`: first the
// colliders its start counts against, at distance 0, since b2ShapeCast reports nothing for them;
// then the swept hits.
int CastShape(const b2Shape& shape, Vector2 origin, Vector2 direction, float length, LayerMask mask,
              std::span<RaycastHit2D> results) {
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    const b2Transform& xf = PhysicsWorld2D::Identity();
    const b2Vec2 translation = length * B(direction);
    b2AABB start, swept;
    shape.ComputeAABB(&start, xf, 0);
    // Shapes touching within the slop are candidates too.
    start.lowerBound -= b2Vec2(kTouchSlop, kTouchSlop);
    start.upperBound += b2Vec2(kTouchSlop, kTouchSlop);
    swept = start;
    // Stretches the box only towards where the cast goes: a translation of (3, -2) adds 3 to the
    // upper x and -2 to the lower y.
    swept.lowerBound += b2Min(translation, b2Vec2(0, 0));
    swept.upperBound += b2Max(translation, b2Vec2(0, 0));
    auto& found = world.hitScratch();
    found.clear();
    const bool triggers = world.settings().queriesHitTriggers;
    b2ShapeCastInput input;
    // Proxy B is the cast shape, the one that translationB moves. It stays the same for the whole
    // query, while proxy A is set anew for each candidate swept.
    input.proxyB.Set(&shape, 0);
    input.transformA = xf;
    input.transformB = xf;
    input.translationB = translation;
    const auto& candidates = Candidates(world, swept);
    for (size_t i = 0; i < candidates.size(); ++i) {
        PrefetchAhead(world.tree(), candidates, i);
        const int32_t id = candidates[i];
        // The filter reads the collider's object, so it comes after the geometry, which is in the
        // collider itself: most candidates are missed and their objects never read.
        Collider2D* collider = ColliderOf(world.tree(), id);
        const b2Shape& target = collider->worldShape();
        RaycastHit2D hit;
        bool skip = false;
        // The exact start test only where the boxes meet.
        if (b2TestOverlap(start, collider->worldBox()) &&
            StartHit(StartAgainst(target, shape), collider, origin, direction, hit, skip)) {
            if (Accept(*collider, mask, triggers))
                found.push_back(hit);
            // Accepted or not, this collider is done: the filter that refused its start hit would
            // refuse a swept hit as well.
            continue;
        }
        if (skip)
            continue;
        input.proxyA.Set(&target, 0);
        b2ShapeCastOutput output;
        // The box around a diagonal sweep also holds colliders that the shape never reaches; they
        // drop out here.
        if (!b2ShapeCast(&output, &input) || !Accept(*collider, mask, triggers))
            continue;
        // b2ShapeCast stops a margin short of contact, and shrinks circles a little; close the gap
        // left along its normal between the true shapes, measured on their support points, so that
        // face-on hits are exact.
        float travelled = output.lambda * length;
        Vector2 normal = V(output.normal);
        // Turned to face the cast, so that approach below cannot be negative.
        if (Vector2::Dot(normal, direction) > 0)
            normal = -normal;
        // The share of each unit travelled that closes the gap: 1 head-on, about 0.71 at 45
        // degrees, 0 when sliding along the face.
        const float approach = -Vector2::Dot(direction, normal);
        const b2Vec2 n = B(normal);
        // The collider's furthest reach along the normal, measured from the world origin; its
        // radius is added after the loop. nearB below is the matching nearest reach of the cast
        // shape where it starts.
        float farA = -b2_maxFloat;
        for (int v = 0; v < input.proxyA.m_count; ++v)
            farA = std::max(farA, b2Dot(n, input.proxyA.m_vertices[v]));
        farA += target.m_radius;
        // A nearly grazing hit would divide by almost nothing, so it keeps the distance that
        // b2ShapeCast found.
        if (approach > 1e-4f) {
            float nearB = b2_maxFloat;
            for (int v = 0; v < input.proxyB.m_count; ++v)
                nearB = std::min(nearB, b2Dot(n, input.proxyB.m_vertices[v]));
            // A box of half width 0.5 cast from x = 0 to the right against a face at x = 5 has
            // normal (-1, 0), nearB -0.5 and farA -5. Stopped at 4.49, its gap is -0.5 - 4.49 + 5
            // = 0.01, which corrects the distance to 4.5. The clamp keeps the result within the
            // cast.
            const float gap = nearB - travelled * approach - shape.m_radius - farA;
            travelled = std::clamp(travelled + gap / approach, 0.0f, length);
        }
        // The contact as b2ShapeCast found it, moved onto the collider's surface along the normal.
        const Vector2 point = V(output.point) + normal * (farA - b2Dot(n, output.point));
        // The length is above zero here, because CastOrPresence() sends zero lengths elsewhere, so
        // the fraction can be divided out.
        found.push_back({collider, point, normal.normalized(), travelled, travelled / length,
                         origin + direction * travelled});
    }
    return FinishCasts(found, results);
}

int CastOrPresence(const b2Shape& shape, Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                   std::span<RaycastHit2D> results) {
    const float length = CastLength(distance);
    // A zero direction cannot be normalised and a zero length sweeps nothing, so both become an
    // overlap test at the start.
    if (direction.sqrMagnitude() == 0 || length == 0) {
        const b2Transform& xf = PhysicsWorld2D::Identity();
        b2AABB box;
        shape.ComputeAABB(&box, xf, 0);
        return CastInPlace(box, origin, mask, results,
                           [&](const b2Shape& target) { return PhysicsWorld2D::Overlap(target, shape); });
    }
    return CastShape(shape, origin, direction.normalized(), length, mask, results);
}

} // namespace

int Physics2D::OverlapPoint(Vector2 point, LayerMask mask, std::span<Collider2D*> results) {
    if (RefuseInput("OverlapPoint", Finite(point)))
        return 0;
    b2AABB box;
    // A box of no size is enough, since the tree's overlap test counts touching edges and so finds
    // each box that holds the point.
    box.lowerBound = box.upperBound = B(point);
    return OverlapIn(box, mask, results, [&](const b2Shape& target) {
        return target.TestPoint(PhysicsWorld2D::Identity(), B(point));
    });
}

// Gives the hit with the lowest id, because the full list is sorted before it is cut to one. The
// single-result box and circle overlaps behave the same way.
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

namespace {

// One ray's hits among `candidates` (ids in the world's tree), sorted and capped into `results`.
int RayAgainst(PhysicsWorld2D& world, const std::vector<int32_t>& candidates, Vector2 origin, Vector2 dir,
               float length, LayerMask mask, std::span<RaycastHit2D> results) {
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2RayCastInput input;
    input.p1 = B(origin);
    input.p2 = B(origin + dir * length);
    // A fraction of 1 ends the ray at p2, so nothing beyond the cast length is reported.
    input.maxFraction = 1;
    b2AABB start;
    start.lowerBound = input.p1 - b2Vec2(kTouchSlop, kTouchSlop);
    start.upperBound = input.p1 + b2Vec2(kTouchSlop, kTouchSlop);
    // Nothing the ray or its start can meet lies outside this box: candidates found for a wider box
    // are passed over on their exact box alone.
    b2AABB reach;
    reach.lowerBound = b2Min(input.p1, input.p2) - b2Vec2(kTouchSlop, kTouchSlop);
    reach.upperBound = b2Max(input.p1, input.p2) + b2Vec2(kTouchSlop, kTouchSlop);
    auto& found = world.hitScratch();
    found.clear();
    const bool triggers = world.settings().queriesHitTriggers;
    for (size_t i = 0; i < candidates.size(); ++i) {
        PrefetchAhead(world.tree(), candidates, i);
        Collider2D* collider = ColliderOf(world.tree(), candidates[i]);
        if (!Accept(*collider, mask, triggers) || !b2TestOverlap(reach, collider->worldBox()))
            continue;
        const b2Shape& shape = collider->worldShape();
        RaycastHit2D hit;
        bool skip = false;
        // Box2D's ray casts report nothing for a ray that begins inside a shape, so the start has
        // to be judged before the ray is cast.
        if (b2TestOverlap(start, collider->worldBox()) &&
            StartHit(PointAgainst(shape, input.p1), collider, origin, dir, hit, skip)) {
            found.push_back(hit);
            continue;
        }
        if (skip)
            continue;
        b2RayCastOutput output;
        if (shape.RayCast(&output, input, xf, 0)) {
            // The fraction runs from p1 to p2: 0.25 of a ray of length 20 is a hit at distance 5.
            const Vector2 at = origin + dir * (length * output.fraction);
            found.push_back({collider, at, V(output.normal), length * output.fraction, output.fraction, at});
        }
    }
    return FinishCasts(found, results);
}

} // namespace

int Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                       std::span<RaycastHit2D> results) {
    if (RefuseInput("Raycast", Finite(origin) && Finite(direction) && !std::isnan(distance)))
        return 0;
    const float length = CastLength(distance);
    const b2Transform& xf = PhysicsWorld2D::Identity();
    if (direction.sqrMagnitude() == 0 || length == 0) {
        b2AABB box;
        box.lowerBound = box.upperBound = B(origin);
        return CastInPlace(box, origin, mask, results,
                           [&](const b2Shape& target) { return target.TestPoint(xf, B(origin)); });
    }
    const Vector2 dir = direction.normalized();
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    b2RayCastInput input;
    input.p1 = B(origin);
    input.p2 = B(origin + dir * length);
    input.maxFraction = 1;
    auto& candidates = world.candidates();
    candidates.clear();
    Collect collect{&world.tree(), &candidates};
    // Walks the tree along the ray itself, not over the box around it, so a long diagonal ray does
    // not collect everything between its two corners.
    world.tree().RayCast(&collect, input);
    return RayAgainst(world, candidates, origin, dir, length, mask, results);
}

void Physics2D::RaycastParallel(std::span<const Vector2> origins, Vector2 direction, float distance,
                                LayerMask mask, std::span<RaycastHit2D> results, std::span<int> counts) {
    // Only origins that have a count to write to are cast; surplus counts are left as they were.
    const size_t rays = std::min(origins.size(), counts.size());
    if (rays == 0)
        return;
    // Each ray gets an equal slice of the results: 10 slots for 3 rays give 3 each and leave the
    // last unused. With fewer slots than rays the slices are empty and the counts come out as 0.
    // The return above keeps this from dividing by zero.
    const size_t perRay = results.size() / rays;
    const float length = CastLength(distance);
    bool plain = Finite(direction) && !std::isnan(distance) && direction.sqrMagnitude() != 0 && length != 0;
    // One non-finite origin sends the whole batch down the ray-by-ray path, where that ray alone
    // is refused and the others still get their hits.
    for (size_t i = 0; i < rays && plain; ++i)
        plain = Finite(origins[i]);
    if (!plain) {
        // Refusals and casts in place are each ray's own, as Raycast gives them.
        for (size_t i = 0; i < rays; ++i)
            counts[i] = Raycast(origins[i], direction, distance, mask, results.subspan(i * perRay, perRay));
        return;
    }
    const Vector2 dir = direction.normalized();
    PhysicsWorld2D& world = PhysicsWorld2D::Get();
    world.Sync();
    // One walk of the tree over the box every ray lies in: the tree's boxes are fattened, so each
    // ray's own walk would have found only colliders in it.
    b2AABB box;
    box.lowerBound = box.upperBound = B(origins[0]);
    for (size_t i = 0; i < rays; ++i) {
        const b2Vec2 p1 = B(origins[i]);
        const b2Vec2 p2 = B(origins[i] + dir * length);
        box.lowerBound = b2Min(box.lowerBound, b2Min(p1, p2));
        box.upperBound = b2Max(box.upperBound, b2Max(p1, p2));
    }
    box.lowerBound -= b2Vec2(kTouchSlop, kTouchSlop);
    box.upperBound += b2Vec2(kTouchSlop, kTouchSlop);
    // The rays can share this list because RayAgainst() only reads it and gathers its hits in the
    // separate hit scratch, which it clears for each ray.
    const auto& candidates = Candidates(world, box);
    for (size_t i = 0; i < rays; ++i)
        counts[i] =
            RayAgainst(world, candidates, origins[i], dir, length, mask, results.subspan(i * perRay, perRay));
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
    // On a miss nothing is written, so the caller gets this default value back; the single-hit box
    // and circle casts do the same.
    RaycastHit2D hit;
    Raycast(origin, direction, distance, mask, std::span<RaycastHit2D>(&hit, 1));
    return hit;
}

int Physics2D::BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                       LayerMask mask, std::span<RaycastHit2D> results) {
    if (RefuseInput("BoxCast", Finite(origin) && Finite(size) && std::isfinite(angle) && Finite(direction) &&
                                   !std::isnan(distance)))
        return 0;
    // The origin goes in twice: it is built into the shape's vertices, and the cast needs it again
    // to report where the shape's centre ends up.
    return CastOrPresence(QueryBox(origin, size, angle), origin, direction, distance, mask, results);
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
    return CastOrPresence(QueryCircle(origin, radius), origin, direction, distance, mask, results);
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
    // Checked after the sync, so that the shapes are current. A collider without a shape or
    // outside the world, or one measured against itself, gives the default result.
    if (!a.inWorld() || !b.inWorld() || !a.hasShape() || !b.hasShape() || &a == &b)
        return result;
    const b2Transform& xf = PhysicsWorld2D::Identity();
    b2DistanceInput input;
    input.proxyA.Set(&a.worldShape(), 0);
    input.proxyB.Set(&b.worldShape(), 0);
    input.transformA = xf;
    input.transformB = xf;
    // With radii included the closest points lie on the true surfaces, and a distance of 0 covers
    // touching as well as every overlap.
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
    // Without manifold points there is no depth or normal to give: both points fall on one spot,
    // and the distance and normal keep their defaults.
    if (points == 0) {
        result.pointA = result.pointB = V(output.pointA);
        return result;
    }
    int deepest = 0;
    for (int i = 1; i < points; ++i)
        if (manifold.separations[i] < manifold.separations[deepest])
            deepest = i;
    // Capped at 0, so a pair reported as overlapping never gets a positive distance from a
    // manifold point that lies slightly apart.
    const float depth = std::min(manifold.separations[deepest], 0.0f);
    const Vector2 n = V(manifold.normal);
    const Vector2 mid = V(manifold.points[deepest]);
    result.distance = depth;
    result.normal = n;
    // The two points lie half the depth to either side of the manifold point. A depth of -0.2 puts
    // pointA 0.1 along the normal and pointB 0.1 against it, so pointB - pointA equals the normal
    // times the distance, as it does for separated shapes.
    result.pointA = mid - n * (0.5f * depth);
    result.pointB = mid + n * (0.5f * depth);
    return result;
}

void Physics2D::SyncTransforms() {
    PhysicsWorld2D::Get().Sync();
}

void Physics2D::DebugRay(Vector2 origin, Vector2 ray, Color color) {
    // Without a render system the line is dropped silently.
    if (RenderSystem* render = RenderSystem::TryGet())
        render->QueueDebugLine({origin.x, origin.y, 0}, {origin.x + ray.x, origin.y + ray.y, 0}, color);
}

void Physics2D::DebugBox(Vector2 center, Vector2 size, float angle, Color color) {
    RenderSystem* render = RenderSystem::TryGet();
    if (!render)
        return;
    const float radians = angle * Mathf::Deg2Rad;
    // right and up are the half sides after turning, so adding and subtracting them gives the
    // corners in order round the outline, and the modulo in the loop joins the last corner to the
    // first.
    const Vector2 right = Vector2(std::cos(radians), std::sin(radians)) * (size.x * 0.5f);
    const Vector2 up = Vector2(-std::sin(radians), std::cos(radians)) * (size.y * 0.5f);
    const Vector2 corners[] = {center - right - up, center + right - up, center + right + up,
                               center - right + up};
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = corners[i], b = corners[(i + 1) % 4];
        render->QueueDebugLine({a.x, a.y, 0}, {b.x, b.y, 0}, color);
    }
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Shifting by a negative count or by 32 and more is undefined, so such layers are refused
    // before either row is touched.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0..31 (got {} and {})", layerA, layerB);
        return;
    }
    auto& matrix = PhysicsWorld2D::Get().settings().collisionMatrix;
    // A set bit means that the layers collide, so ignoring clears it. Both rows are written to
    // keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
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

// Queries read the setting as they run, so a change takes effect with the next one.
void Physics2D::SetQueriesHitTriggers(bool value) {
    PhysicsWorld2D::Get().settings().queriesHitTriggers = value;
}

} // namespace engine::phys2d
