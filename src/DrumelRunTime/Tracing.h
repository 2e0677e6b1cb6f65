#pragma once
// Blends a follower from where it stands into following a source, through a position constraint on
// the follower's own object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class PositionConstraint;
class Transform;
} // namespace engine

class Tracing : public engine::Behaviour {
public:
    static constexpr const char* FullName = "Tracing";

    engine::Ref<engine::Transform> source;
    engine::Ref<engine::PositionConstraint> posConstraint;

    // Takes or adds the follower's Tracing and answers the tween of its constraint's weight to 1.
    static engine::Tween& To(engine::Transform* follower, engine::Transform* source);
    void InitConstraint();
};
