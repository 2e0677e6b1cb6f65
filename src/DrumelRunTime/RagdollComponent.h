#pragma once
// One limb of a ragdoll: hitting it frees the whole body.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine::phys3d {
class Rigidbody;
} // namespace engine::phys3d

class RagdollBody;

class RagdollComponent : public engine::Behaviour {
public:
    static constexpr const char* FullName = "RagdollComponent";

    engine::Ref<RagdollBody> body;

    engine::phys3d::Rigidbody* rigidbody() const;
    void OnHit();
    // Frees every limb first, then pushes this one.
    void OnHit(engine::Vector3 force);
    void AddForce(engine::Vector3 force);
};
