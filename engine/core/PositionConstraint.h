#pragma once
// Moves its object to the weighted average of its sources plus an offset, blended with the rest
// position by `weight`, after every other LateUpdate of the frame.

#include "engine/core/Component.h"
#include "engine/core/ConstraintSource.h"
#include "engine/math/Vector3.h"

#include <climits>
#include <vector>

namespace engine {

class PositionConstraint final : public Behaviour {
public:
    // After everything else, classes that run "last" included.
    static constexpr int ExecutionOrder = INT_MAX;

    std::vector<ConstraintSource> sources;
    Vector3 translationAtRest;
    Vector3 translationOffset;
    float weight = 1.0f;
    bool locked = false;
    bool constraintActive = true;

    int AddSource(ConstraintSource source);
    // The position the constraint would set now, or none when it is inactive or no source weighs anything.
    bool Evaluate(Vector3& out) const;

    void LateUpdate() override;
};

} // namespace engine
