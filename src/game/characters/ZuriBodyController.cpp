/*
 * Answers questions about what the body touches or would meet, and switches its contact with jelly
 * blocks and moving platforms. The overlap queries all run through SmallerBoundOverlap, which
 * measures the body, and OverlapInto, which asks the physics; the jelly and gravity-zone checks
 * only add a layer and read the result. Overlaps and casts fill separate buffers, so a returned
 * span stays good across a cast but not across the next overlap.
 */
#include "game/characters/ZuriBodyController.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/GravityZone.h"

#include <cmath>

using engine::LayerMask;
using engine::Vector2;
using engine::Vector3;
using engine::phys2d::Collider2D;
using engine::phys2d::Physics2D;
using engine::phys2d::PhysicsLayers;
using engine::phys2d::RaycastHit2D;

LayerMask ZuriBodyController::PlatformMaskSave() const {
    return PlatformMask.value != 0 ? PlatformMask : SavedPlatformMask;
}

// Up (0, 1) gives 0, (1, 0) and (-1, 0) both give 90, and (0, -1) gives 180.
float ZuriBodyController::BoxAngle() const {
    const Vector2 up = Up();
    const Vector2 world(0, 1);
    // An up of no length has no direction to measure, so the box is left unturned.
    if (up.magnitude() * world.magnitude() < kAngleEpsilon)
        return 0;
    return Vector2::Angle(up, world);
}

Vector2 ZuriBodyController::BoundsSize() const {
    return Vector2(Width(), Height());
}

// From (0, 0, 0) to (3, 4, 0) the distance is 5 and the direction (0.6, 0.8).
ZuriBodyController::Cast ZuriBodyController::CastBetween(Vector3 orgPos, Vector3 newPos) {
    const Vector3 d = newPos - orgPos;
    Cast cast;
    cast.distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Guards the division: two equal positions would otherwise divide by zero. The distance is
    // kept even when the direction is not set.
    if (cast.distance > kDirectionEpsilon)
        cast.direction = Vector2(d.x / cast.distance, d.y / cast.distance);
    return cast;
}

int ZuriBodyController::OverlapInto(Vector2 center, Vector2 size, LayerMask mask) {
    return Physics2D::OverlapBox(center, size, BoxAngle(), mask, std::span<Collider2D*>(collider2Ds));
}

// Box casts and ray casts share one hit buffer, so the hits of one must be read before the other
// runs.
int ZuriBodyController::BoxCastInto(Vector3 orgPos, Vector3 newPos, Vector2 size, LayerMask mask) {
    const Cast cast = CastBetween(orgPos, newPos);
    return Physics2D::BoxCast(Vector2(orgPos.x, orgPos.y), size, BoxAngle(), cast.direction, cast.distance,
                              mask, std::span<RaycastHit2D>(boxCastHits));
}

int ZuriBodyController::RayCastInto(Vector3 orgPos, Vector3 newPos, LayerMask mask) {
    const Cast cast = CastBetween(orgPos, newPos);
    return Physics2D::Raycast(Vector2(orgPos.x, orgPos.y), cast.direction, cast.distance, mask,
                              std::span<RaycastHit2D>(boxCastHits));
}

bool ZuriBodyController::Overlap(Vector3 orgPos, LayerMask mask, int& hitCount,
                                 std::span<Collider2D*>& results) {
    return SmallerBoundOverlap(orgPos, mask, hitCount, results, 1.0f);
}

bool ZuriBodyController::SmallerBoundOverlap(Vector3 orgPos, LayerMask mask, int& hitCount,
                                             std::span<Collider2D*>& results, float scale) {
    // The box shrinks around the same centre: at a scale of 0.9, a body of 1 by 2 is tested as 0.9
    // by 1.8.
    hitCount = OverlapInto(Vector2(orgPos.x, orgPos.y), BoundsSize() * scale, mask);
    // The view stops at the hits of this query, so a caller looping over it does not meet pointers
    // left from an earlier, fuller one.
    results = std::span<Collider2D*>(collider2Ds.data(), size_t(hitCount));
    return hitCount > 0;
}

bool ZuriBodyController::CheckInJellyBlock(Vector3 orgPos) {
    int count = 0;
    std::span<Collider2D*> results;
    // The smaller box leaves a margin of a twentieth of the size on each side, so a body that
    // merely touches the edge of a jelly block does not count as inside it.
    return SmallerBoundOverlap(orgPos, LayerMask::Of(PhysicsLayers::JellyBlock), count, results, 0.9f);
}

bool ZuriBodyController::CheckInGravityZone(Vector3 orgPos, engine::platformer::GravityZone*& zone) {
    // Cleared first, so the caller finds null whenever the answer is false.
    zone = nullptr;
    int count = 0;
    std::span<Collider2D*> results;
    if (!Overlap(orgPos, LayerMask::Of(PhysicsLayers::TestBlock), count, results))
        return false;
    // An overlap alone is not enough: colliders on this layer that carry no gravity zone are
    // passed over.
    for (Collider2D* collider : results)
        if (auto* found = collider->GetComponent<engine::platformer::GravityZone>()) {
            zone = found;
            return true;
        }
    return false;
}

bool ZuriBodyController::OverlapMovingPlatforms(int& hitCount, std::span<Collider2D*>& results) {
    return Overlap(transform()->position(), MovingPlatformMask, hitCount, results);
}

// Passing is enabled by taking the jelly layer out of the platform mask, and ended through the
// framework's CollisionsOn rather than by adding that layer back here.
void ZuriBodyController::SetJellyBlockPassEnabled(bool enabled) {
    if (!enabled) {
        CollisionsOn();
        return;
    }
    const LayerMask jelly = LayerMask::Of(PhysicsLayers::JellyBlock);
    // Only the jelly bit is removed, so the other platforms stay solid. If that bit were 4 in a
    // mask of 14, 10 would remain. A repeated call finds the bit gone and changes nothing.
    if ((PlatformMask & jelly) == jelly)
        PlatformMask = PlatformMask & ~jelly;
}

void ZuriBodyController::ForceDetachFromMovingPlatform() {
    DetachFromMovingPlatform();
}
