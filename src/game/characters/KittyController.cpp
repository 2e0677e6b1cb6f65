/*
 * Resizes the character's box collider and offers overlap and cast queries on top of the base
 * controller. The casts share the boxCastHits buffer, and the spans they hand out are views into
 * it.
 */
#include "game/characters/KittyController.h"

#include "engine/physics2d/BoxCollider2D.h"

using engine::LayerMask;
using engine::Vector2;
using engine::Vector3;
using engine::phys2d::RaycastHit2D;

// Height builds on the initial size, not the current one, so repeated calls do not add up.
void KittyController::ExtentCollider(float thickness, float offsetY) {
    engine::phys2d::BoxCollider2D* box = boxCollider();
    if (!box)
        return;
    box->SetSize(Vector2(box->size().x, InitialColliderSize.y + thickness));
    box->SetOffset(Vector2(0, 1) * offsetY);
    SetRaysParameters();
    State.ColliderResized = true;
}

// Half the thickness goes into the offset, so the top edge stays put. With height 2, offset 0 and
// thickness 0.5, the box becomes 2.5 high at -0.25: top still 1, bottom -1.5.
void KittyController::ExtentColliderBelow(float thickness) {
    ExtentCollider(thickness, InitialColliderOffset.y - thickness / 2);
}

void KittyController::ExtentColliderAbove(float thickness) {
    ExtentCollider(thickness, InitialColliderOffset.y + thickness / 2);
}

bool KittyController::Overlap(Vector3 orgPos, LayerMask mask) {
    int count = 0;
    std::span<engine::phys2d::Collider2D*> results;
    return ZuriBodyController::Overlap(orgPos, mask, count, results);
}

bool KittyController::BoxCastAll(Vector3 orgPos, Vector3 newPos, LayerMask mask, int& hitCount,
                                 std::span<RaycastHit2D>& hits) {
    return BoxCastAll(orgPos, newPos, BoundsSize(), mask, hitCount, hits);
}

// Use or copy the hits before the next cast, which reuses the same buffer.
bool KittyController::BoxCastAll(Vector3 orgPos, Vector3 newPos, Vector2 size, LayerMask mask, int& hitCount,
                                 std::span<RaycastHit2D>& hits) {
    hitCount = BoxCastInto(orgPos, newPos, size, mask);
    hits = std::span<RaycastHit2D>(boxCastHits.data(), size_t(hitCount));
    return hitCount > 0;
}

bool KittyController::RayCast(Vector3 orgPos, Vector3 newPos, LayerMask mask, int& hitCount,
                              std::span<RaycastHit2D>& hits) {
    hitCount = RayCastInto(orgPos, newPos, mask);
    hits = std::span<RaycastHit2D>(boxCastHits.data(), size_t(hitCount));
    return hitCount > 0;
}

// Reuses that buffer too, though it returns no hits.
bool KittyController::RayCast(Vector3 orgPos, Vector3 newPos, LayerMask mask) {
    int count = 0;
    std::span<RaycastHit2D> hits;
    return RayCast(orgPos, newPos, mask, count, hits);
}
