/*
 * Turns a move between two positions into a cast of the body's box, giving back one hit or a list.
 */
#include "game/characters/ToastController.h"

using engine::LayerMask;
using engine::Vector2;
using engine::Vector3;
using engine::phys2d::RaycastHit2D;

RaycastHit2D ToastController::BoxCast(Vector3 orgPos, Vector3 newPos, LayerMask mask) {
    const Cast cast = CastBetween(orgPos, newPos);
    return DebugBoxCast(Vector2(orgPos.x, orgPos.y), BoundsSize(), BoxAngle(), cast.direction, cast.distance,
                        mask, engine::Color::red());
}

RaycastHit2D ToastController::BoxCastPlatform(Vector3 orgPos, Vector3 newPos) {
    return BoxCast(orgPos, newPos, PlatformMask);
}

bool ToastController::BoxCastAll(Vector3 orgPos, Vector3 newPos, LayerMask mask, int& hitCount,
                                 std::span<RaycastHit2D>& hits) {
    hitCount = BoxCastInto(orgPos, newPos, BoundsSize(), mask);
    // A view into boxCastHits, not a copy: use it before another cast refills the buffer. With no
    // hits it is empty.
    hits = std::span<RaycastHit2D>(boxCastHits.data(), size_t(hitCount));
    return hitCount > 0;
}
