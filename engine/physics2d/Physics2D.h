#pragma once
// The 2D queries. None allocates: the caller passes a span, the query answers the count, and hits
// beyond the span are dropped after sorting (casts by distance then collider id, overlaps by id).
// A cast or ray reports a collider it starts sunk into (deeper than 1e-4) at distance 0 with the
// normal −direction, and one it merely touches only when it moves into it (at distance 0, with the
// collider's normal). A cast of no length or no direction reports the overlap query's set, at
// distance 0 with a zero normal.

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/physics2d/PhysicsLayers.h"

#include <span>

namespace engine::phys2d {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    // Out of the hit collider; −direction for a cast that starts inside it.
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    // Where the cast shape's centre is at the hit (the point, for rays).
    Vector2 centroid;

    explicit operator bool() const { return collider != nullptr; }
};

struct ColliderDistance2D {
    bool isValid = false;
    bool isOverlapped = false;
    // Negative when the shapes penetrate; pointB − pointA = normal × distance.
    float distance = 0;
    Vector2 pointA;
    Vector2 pointB;
    Vector2 normal;
};

class Physics2D {
public:
    static constexpr float kMaxCastDistance = 1e6f;
    // What the forms without a mask see: every layer but "Ignore Raycast".
    static constexpr LayerMask DefaultRaycastLayers = ~LayerMask::Of(PhysicsLayers::IgnoreRaycast);

    static int OverlapPoint(Vector2 point, LayerMask mask, std::span<Collider2D*> results);
    static Collider2D* OverlapPoint(Vector2 point, LayerMask mask = DefaultRaycastLayers);
    static int OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                          std::span<Collider2D*> results);
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle,
                                  LayerMask mask = DefaultRaycastLayers);
    static int OverlapCircle(Vector2 center, float radius, LayerMask mask, std::span<Collider2D*> results);
    static Collider2D* OverlapCircle(Vector2 center, float radius, LayerMask mask = DefaultRaycastLayers);

    static int Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                       std::span<RaycastHit2D> results);
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                LayerMask mask = DefaultRaycastLayers);
    // Parallel rays of one direction, distance and mask, each cast as Raycast casts it: ray i's hits
    // go to `results` from i * (results.size() / origins.size()) on, sorted and capped as there, and
    // their number to `counts[i]`. The broad phase is walked once for all of them.
    static void RaycastParallel(std::span<const Vector2> origins, Vector2 direction, float distance,
                                LayerMask mask, std::span<RaycastHit2D> results, std::span<int> counts);
    static int BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                       LayerMask mask, std::span<RaycastHit2D> results);
    static RaycastHit2D BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                float distance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers);
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, LayerMask mask,
                          std::span<RaycastHit2D> results);
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = Mathf::Infinity, LayerMask mask = DefaultRaycastLayers);

    static ColliderDistance2D Distance(Collider2D& a, Collider2D& b);

    // Brings every moved collider up to date now; the queries also do so on their own.
    static void SyncTransforms();

    // Lines for the next rendered frame of the main camera, in the plane z = 0: a ray from `origin`
    // along `ray` (direction × distance), and the outline of a box turned by `angle` degrees.
    static void DebugRay(Vector2 origin, Vector2 ray, Color color);
    static void DebugBox(Vector2 center, Vector2 size, float angle, Color color);

    // The layer matrix, symmetric; all layers collide by default. Queries filter by mask only.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
};

} // namespace engine::phys2d
