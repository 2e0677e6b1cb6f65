#pragma once
// Turns its own object smoothly towards where it moves; standing still, it keeps facing its last
// direction of movement.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class LastPos;

class LookForward : public engine::Behaviour {
public:
    static constexpr const char* FullName = "LookForward";

    engine::Ref<LastPos> lastPos;
    float smoothTime = 0.04f;
    float maxSpeed = engine::Mathf::Infinity;
    engine::Vector3 angleOffset;
    engine::Quaternion angularVel{0, 0, 0, 0};

    // Takes the object's LastPos, adding one when it has none.
    void Awake() override;
    void Update() override;
};
