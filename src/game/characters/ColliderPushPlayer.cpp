/*
 * Works out how far this object moved since its last update and shifts overlapping player bodies
 * in its path by the same amount. The overlap is tested at the new position, after the move.
 */
#include "game/characters/ColliderPushPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/ZuriBodyController.h"

#include <span>

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDirectionEpsilon = 1e-5f;

// Very short vectors give zero instead of a division by almost nothing. A resting collider thus
// has a zero direction, every dot product is zero, and nobody is pushed.
Vector3 DirectionOf(Vector3 v) {
    const float length = v.magnitude();
    return length <= kDirectionEpsilon ? Vector3() : v / length;
}
} // namespace

void ColliderPushPlayer::Update() {
    // Runs before the early returns, so the displacement covers one update even after updates
    // without a box or a hit.
    lastPos = overlapPos;
    overlapPos = transform()->position();
    if (!recorded_) {
        recorded_ = true;
        return;
    }
    engine::phys2d::BoxCollider2D* box = mainCollider.Get();
    if (!box)
        return;
    const Vector3 size = box->bounds().size();
    const int count = engine::phys2d::Physics2D::OverlapBox(
        Vector2(overlapPos.x, overlapPos.y), Vector2(size.x, size.y), transform()->eulerAngles().z,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), std::span(colliders_));
    if (count == 0)
        return;
    const Vector3 d = overlapPos - lastPos;
    const Vector3 motion = DirectionOf(d);
    for (int i = 0; i < count; ++i) {
        engine::phys2d::Collider2D* collider = colliders_[size_t(i)];
        if (collider->gameObject()->tag != "Player")
            continue;
        auto* body = collider->GetComponentInParent<ZuriBodyController>();
        if (!body)
            continue;
        const Vector3 at = collider->transform()->position();
        // Moving by (0.1, 0), a body to the right gives a positive product and shifts 0.1; one to
        // the left stays.
        if (Vector3::Dot(DirectionOf(at - overlapPos), motion) > 0)
            body->SetTransformPosition(Vector2(at.x + d.x, at.y + d.y));
    }
}
