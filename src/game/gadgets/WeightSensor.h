#pragma once
// One weighing line of a weight box: a ray along its top edge, raised 0.3 along the world up, that
// finds the bodies on the characters' layer standing there and hands their weights to the box.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"

#include <array>

class WeightSenseBox;

class WeightSensor : public engine::Behaviour {
public:
    static constexpr float constOffset = 0.3f;
    static constexpr engine::Vector3 topLeftPos{-0.5f, 0.5f, 0};
    static constexpr engine::Vector3 topRightPos{0.5f, 0.5f, 0};

    engine::Ref<WeightSenseBox> mainBox;
    std::array<engine::phys2d::RaycastHit2D, 6> results{};

    void Pulse();
    void ProcessHitCollider(engine::phys2d::Collider2D& collider);
};
