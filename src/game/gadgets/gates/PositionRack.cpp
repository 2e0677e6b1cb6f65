/*
 * Lays a rail with two end caps between two points and builds the objects for it. SetByPositons
 * works out the length from the distance plus the gate's extent at both ends, has UpdateLength fit
 * the pieces, then places and turns the whole rack. The pieces are laid out along local y around
 * the centre, so a single position and angle are enough to align them.
 */
#include "game/gadgets/gates/PositionRack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/gates/ResizeableGateVisual.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Distances up to this count as no direction, which also keeps the division by the distance away
// from zero.
constexpr float kDirectionEpsilon = 1e-5f;
constexpr float kRailWidth = 0.2f;
constexpr float kCapSize = 0.4f;
} // namespace

void PositionRack::UpdateLength() {
    if (engine::Transform* body = bodyTF.Get()) {
        const engine::Vector3 scale = body->localScale();
        body->SetLocalScale({scale.x, length + middleSizeOffset, scale.z});
    }
    // The caps sit one unit in from the ends: a length of 8 puts them at 3 and -3.
    if (engine::Transform* top = topTF.Get())
        top->SetLocalPosition({0, length * 0.5f - 1, 0});
    if (engine::Transform* bottom = bottomTF.Get())
        bottom->SetLocalPosition({0, -length * 0.5f + 1, 0});
}

float PositionRack::HalfExtentAlong(engine::Vector2 size, engine::Vector3 u) {
    float t = std::numeric_limits<float>::infinity();
    const float half[2] = {size.x * 0.5f, size.y * 0.5f};
    const float along[2] = {u.x, u.y};
    // The nearer of the two sides is the one the ray leaves through. For size 1 by 4 and u = (0.6,
    // 0.8), x gives 0.83 and y gives 2.5, so the result is 0.83. An axis without movement is
    // skipped; if both are, t stays infinite and becomes 0.
    for (int axis = 0; axis < 2; ++axis)
        if (std::fabs(along[axis]) > 0)
            t = std::min(t, half[axis] / std::fabs(along[axis]));
    return std::isfinite(t) ? std::fabs(t) : 0.0f;
}

void PositionRack::SetByPositons(engine::Vector3 start, engine::Vector3 end, engine::Vector2 size,
                                 float posZ) {
    const engine::Vector3 dir = end - start;
    const float dist = std::isfinite(dir.magnitude()) ? dir.magnitude() : 0.0f;
    const engine::Vector3 u = dist <= kDirectionEpsilon ? engine::Vector3() : dir / dist;
    // From (0, 0) to (0, 4) with size 1 by 4, the distance is 4 and the half extent 2, so the
    // length is 8 and the rail runs from y = -2 to 6.
    length = dist + 2 * HalfExtentAlong(size, u);
    UpdateLength();
    // Both ends stick out equally, so the midpoint of the path is also the rail's centre.
    engine::Vector3 middle = start + u * (dist * 0.5f);
    middle.z = posZ;
    const float angle = u.sqrMagnitude() > 0 ? engine::Vector3::SignedAngle(engine::Vector3::up(), u,
                                                                            engine::Vector3::forward())
                                             : 0.0f;
    transform()->SetPositionAndRotation(middle, engine::Quaternion::Euler(0, 0, angle));
}

void PositionRack::SetByPositons(engine::Vector3 start, engine::Vector3 end, engine::Vector2 size) {
    SetByPositons(start, end, size, transform()->position().z);
}

PositionRack* PositionRack::Build(engine::Transform& parent) {
    engine::GameObject* object = engine::GameObject::Create("Rack", &parent);
    object->transform()->SetLocalPosition({0, 0, 0.1f});
    auto* rack = object->AddComponent<PositionRack>();
    engine::GameObject* body = engine::GameObject::Create("Rail", object->transform());
    auto* bar = body->AddComponent<engine::SpriteRenderer>();
    // A height of 1 lets UpdateLength use the length directly as the y scale.
    bar->size = {kRailWidth, 1};
    bar->color = ResizeableGateVisual::kRailColor;
    rack->bodyTF = body->transform();
    for (const char* name : {"Top", "Bottom"}) {
        engine::GameObject* cap = engine::GameObject::Create(name, object->transform());
        auto* look = cap->AddComponent<engine::SpriteRenderer>();
        look->size = {kCapSize, kCapSize};
        look->color = ResizeableGateVisual::kCapColor;
        (name[0] == 'T' ? rack->topTF : rack->bottomTF) = cap->transform();
    }
    // Runs once the three pieces are linked, since UpdateLength skips those that are not set.
    rack->UpdateLength();
    return rack;
}
