#pragma once
// One source of a constraint: a transform and how much it counts.

#include "engine/core/Object.h"

namespace engine {

class Transform;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1.0f;
};

} // namespace engine
