#pragma once
// Turns its object to the weighted blend of its sources' rotations times an offset, blended with
// the rest rotation by `weight`, after every other LateUpdate of the frame.

#include "engine/core/Component.h"
#include "engine/core/ConstraintSource.h"
#include "engine/math/Quaternion.h"

#include <climits>
#include <vector>

namespace engine {

class RotationConstraint final : public Behaviour {
public:
    // After everything else, classes that run "last" included.
    static constexpr int ExecutionOrder = INT_MAX;

    std::vector<ConstraintSource> sources;
    Quaternion rotationAtRest = Quaternion::identity();
    Quaternion rotationOffset = Quaternion::identity();
    float weight = 1.0f;
    bool locked = false;
    bool constraintActive = true;

    int AddSource(ConstraintSource source);
    // Removes the source at `index`; an index outside the list removes nothing.
    void RemoveSource(int index);
    int sourceCount() const { return int(sources.size()); }
    // The rotation the constraint would set now, or none when it is inactive or no source weighs anything.
    bool Evaluate(Quaternion& out) const;

    void LateUpdate() override;
};

} // namespace engine
