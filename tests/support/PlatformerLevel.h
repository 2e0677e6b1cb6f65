#pragma once
// Code-built levels for the character framework's tests and benchmarks: static boxes on named
// layers, and kinematic bodies with a body controller that meets them.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/BodyController.h"

#include <random>

namespace engine::testing {

using PlatformerLayers = phys2d::PhysicsLayers;

// A static box centred at `center`, optionally under `parent` (then in its local space).
inline phys2d::BoxCollider2D* MakeBlock(const char* name, Vector2 center, Vector2 size,
                                        int layer = PlatformerLayers::Platforms,
                                        Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(layer);
    if (parent)
        object->transform()->SetLocalPosition(Vector3(center.x, center.y, 0));
    else
        object->transform()->SetPosition(Vector3(center.x, center.y, 0));
    auto* box = object->AddComponent<phys2d::BoxCollider2D>();
    box->SetSize(size);
    return box;
}

// A kinematic body with a controller that stands on platforms, one-way and moving platforms.
inline platformer::BodyController* MakeBody(const char* name, Vector2 center, Vector2 size = {1, 1},
                                            Transform* parent = nullptr) {
    GameObject* object = GameObject::Create(name, parent);
    object->SetLayer(PlatformerLayers::Player);
    if (parent)
        object->transform()->SetLocalPosition(Vector3(center.x, center.y, 0));
    else
        object->transform()->SetPosition(Vector3(center.x, center.y, 0));
    object->AddComponent<phys2d::BoxCollider2D>()->SetSize(size);
    object->AddComponent<phys2d::Rigidbody2D>()->bodyType = phys2d::RigidbodyType2D::Kinematic;
    auto* body = object->AddComponent<platformer::BodyController>();
    body->OneWayPlatformMask = LayerMask::Of(PlatformerLayers::OneWayPlatforms);
    body->MovingPlatformMask = LayerMask::Of(PlatformerLayers::MovingPlatforms);
    body->MovingOneWayPlatformMask = LayerMask::Of(PlatformerLayers::MovingOneWayPlatforms);
    body->PlatformMask = LayerMask::Of(PlatformerLayers::Platforms) | body->OneWayPlatformMask |
                         body->MovingPlatformMask | body->MovingOneWayPlatformMask;
    body->SavedPlatformMask = LayerMask::Of(PlatformerLayers::Platforms);
    return body;
}

// The benchmarks' level: a 200-wide floor of unit tiles on eight storeys 12 apart and blocks
// scattered above, 2,000 static colliders in all, the same every run.
inline void MakeBenchLevel(int colliders = 2000) {
    std::mt19937 random(20261226);
    int made = 0;
    for (int storey = 0; storey < 8 && made < colliders; ++storey)
        for (int x = 0; x < 200 && made < colliders; ++x, ++made)
            MakeBlock("Tile", {float(x) + 0.5f, float(storey * 12) - 0.5f}, {1, 1});
    std::uniform_real_distribution<float> across(1, 199), up(2, 90);
    for (; made < colliders; ++made)
        MakeBlock("Block", {across(random), up(random)}, {1, 1});
}

inline Vector2 Position(const Component* component) {
    const Vector3 p = component->transform()->position();
    return Vector2(p.x, p.y);
}

} // namespace engine::testing
