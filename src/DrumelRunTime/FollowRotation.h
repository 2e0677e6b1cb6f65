#pragma once
// Turns its own object smoothly to face as a target faces, with an extra fixed turn.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class FollowRotation : public engine::Behaviour {
public:
    static constexpr const char* FullName = "FollowRotation";

    engine::Ref<engine::Transform> target;
    float smoothTime = 0.2f;
    float maxSpeed = engine::Mathf::Infinity;
    engine::Vector3 angleOffset;
    engine::Quaternion angularVel{0, 0, 0, 0};

    void Update() override;
};
