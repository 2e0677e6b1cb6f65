/*
 * Adds to ZuriBodyController a two-argument Overlap, box and ray casts that give back their hits
 * as a count and a span, and two ways to extend the collider that differ in side and share one
 * private helper.
 */
#pragma once
// The cat's body controller: the collider stretched below or above (a dangling grab), and its casts.

#include "game/characters/ZuriBodyController.h"

class KittyController : public ZuriBodyController {
public:
    void ExtentColliderBelow(float thickness);
    void ExtentColliderAbove(float thickness);

    using ZuriBodyController::Overlap;
    // Declaring this overload would hide the base class's Overlap versions from callers; the using
    // declaration above keeps them reachable.
    bool Overlap(engine::Vector3 orgPos, engine::LayerMask mask);

    bool BoxCastAll(engine::Vector3 orgPos, engine::Vector3 newPos, engine::LayerMask mask, int& hitCount,
                    std::span<engine::phys2d::RaycastHit2D>& hits);
    bool BoxCastAll(engine::Vector3 orgPos, engine::Vector3 newPos, engine::Vector2 size,
                    engine::LayerMask mask, int& hitCount, std::span<engine::phys2d::RaycastHit2D>& hits);
    bool RayCast(engine::Vector3 orgPos, engine::Vector3 newPos, engine::LayerMask mask, int& hitCount,
                 std::span<engine::phys2d::RaycastHit2D>& hits);
    bool RayCast(engine::Vector3 orgPos, engine::Vector3 newPos, engine::LayerMask mask);

private:
    void ExtentCollider(float thickness, float offsetY);
};
