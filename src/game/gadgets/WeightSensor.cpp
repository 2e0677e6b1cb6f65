/*
 * Casts one ray from the left to the right end of the sensor's top edge and passes on each hit
 * that carries a weight. The box calls Pulse during its check and sorts out repeats itself.
 */
#include "game/gadgets/WeightSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/gadgets/IObjectWeight.h"
#include "game/gadgets/WeightSenseBox.h"

void WeightSensor::Pulse() {
    engine::Transform* self = transform();
    const engine::Vector3 raise{0, constOffset, 0};
    // The raise is added after the transform, so scale does not stretch it: under an unrotated 3
    // by 1 box centred at the origin the ray runs from (-1.5, 0.8) to (1.5, 0.8).
    const engine::Vector3 left = self->TransformPoint(topLeftPos) + raise;
    const engine::Vector3 right = self->TransformPoint(topRightPos) + raise;
    const engine::Vector2 from(left.x, left.y);
    const engine::Vector2 along = engine::Vector2(right.x, right.y) - from;
    const float length = along.magnitude();
    // A line of no length has no direction, and the division below would be by zero.
    if (length <= 0)
        return;
    const int count = engine::phys2d::Physics2D::Raycast(
        from, along / length, length, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), results);
    for (int i = 0; i < count; ++i)
        if (engine::phys2d::Collider2D* hit = results[static_cast<std::size_t>(i)].collider)
            ProcessHitCollider(*hit);
}

void WeightSensor::ProcessHitCollider(engine::phys2d::Collider2D& collider) {
    WeightSenseBox* box = mainBox.Get();
    if (!box)
        return;
    if (const IObjectWeight* body = collider.gameObject()->GetComponent<IObjectWeight>())
        box->AddWeightOnce(*body);
}
