#pragma once
// Lets a moving collider push the characters ahead of its motion: each frame, every character body
// overlapping the collider that lies ahead of the frame's displacement is moved by the same
// displacement. The first frame only records where the collider is, so a collider that appears
// somewhere pushes nobody.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <array>

namespace engine::phys2d {
class BoxCollider2D;
class Collider2D;
} // namespace engine::phys2d

class ColliderPushPlayer : public engine::Behaviour {
public:
    static constexpr int kBufferSize = 8;

    engine::Ref<engine::phys2d::BoxCollider2D> mainCollider;
    engine::Vector3 overlapPos;
    engine::Vector3 lastPos;

    void Update() override;

private:
    std::array<engine::phys2d::Collider2D*, kBufferSize> colliders_{};
    bool recorded_ = false;
};
