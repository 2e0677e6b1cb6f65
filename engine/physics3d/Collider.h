#pragma once
// Base of the 3D colliders (boxes and spheres): a shape in the object's space that the 3D queries
// see while it is enabled and its object active. Layer and tag are the object's.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>

namespace engine::phys3d {

class PhysicsWorld3D;

// A collider's shape in world space: an oriented box or a sphere.
struct WorldShape {
    bool sphere = false;
    Vector3 center;
    std::array<Vector3, 3> axes{Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
    float radius = 0;
};

class Collider : public Behaviour {
public:
    bool isTrigger = false;
    Vector3 center;

    int64_t id() const { return GetInstanceID(); }
    // The world shape now; false (with one error until it recovers) when a size or scale is not
    // finite.
    bool GetWorldShape(WorldShape& out) const;

protected:
    virtual bool BuildShape(WorldShape& out) const = 0;
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnRemoved() override;

private:
    friend class PhysicsWorld3D;
    PhysicsWorld3D* world_ = nullptr;
    int32_t listIndex_ = -1;
    mutable bool invalidReported_ = false;
};

} // namespace engine::phys3d
