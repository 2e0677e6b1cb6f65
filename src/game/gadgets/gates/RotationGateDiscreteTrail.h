#pragma once
// The sweep trail a rotation gate plays on every switch: a few rectangles that turn from the bar's
// old angle to its new one one after the other, shading from one colour to another, and hide when
// they arrive.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Easing.h"

#include <vector>

namespace engine {
class Rectangle;
}

class RotationGateDiscreteTrailSingle : public engine::Behaviour {
public:
    engine::Ref<engine::Rectangle> rect;

    // Two-sided bars turn about their middle, one-sided bars about one end.
    void SetRadius(float radius, bool isTwoSide);
};

class RotationGateDiscreteTrail : public engine::Behaviour {
public:
    int followCount = 4;
    engine::Color colorA{1, 1, 1, 0.5f};
    engine::Color colorB{1, 1, 1, 0.05f};
    engine::Easing curve = engine::Easing::OutCubic;
    float duration = 1;
    float overshoot = 4;
    float tweenDelay = 0.1f;
    bool isTwoSide = true;
    float radius = 1;
    engine::Vector3 startAngle;
    engine::Vector3 endAngle;
    std::vector<engine::Ref<RotationGateDiscreteTrailSingle>> rectList;

    void OnEnable() override;
    void Play();
    void SetRadius(float value, bool twoSide);
    void SetAngle(engine::Vector3 start, engine::Vector3 end);
    // A developer check: a one-sided sweep of radius 5 over a quarter.
    void Test();
};
