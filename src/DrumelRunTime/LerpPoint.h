#pragma once
// Springs its own object to a point between two anchors: along the line at one fraction, at a height
// between the higher and the lower anchor at another.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class LerpPoint : public engine::Behaviour {
public:
    static constexpr const char* FullName = "LerpPoint";

    engine::Ref<engine::Transform> startPos;
    engine::Ref<engine::Transform> endPos;
    float lerpValue = 0.5f;
    float lerpValue2 = 0.6f;
    bool updating = true;
    engine::Vector3 midPos;
    engine::Vector3 velocitySpring;

    // Nothing while either anchor is missing.
    float maxY() const;
    float minY() const;

    void Update() override;

    static constexpr float kSmoothTime = 1.0f;
    static constexpr float kFriction = 2.0f;
    static constexpr float kAccelRate = 0.5f;
};
