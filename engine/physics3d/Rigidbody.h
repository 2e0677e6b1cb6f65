#pragma once
// A 3D body moved by its velocity in each fixed step: gravity and forces integrate on the axes its
// constraints leave free. There is no collision response and there are no joints.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine::phys3d {

class PhysicsWorld3D;

enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint8_t(a) | uint8_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint8_t(a) & uint8_t(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (uint8_t(set) & uint8_t(bits)) != 0;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody final : public Component {
public:
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool isKinematic = false;
    bool useGravity = true;
    Vector3 velocity;
    Vector3 angularVelocity;

    float mass() const { return mass_; }
    // Mass must be positive; anything else is refused with one error.
    void SetMass(float value);

    Vector3 position() const;
    // Moves the body (its transform) at once.
    void MovePosition(Vector3 position);
    // Impulses and velocity changes act at once; forces and accelerations over the next fixed step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // One fixed step of `dt` seconds.
    void Integrate(Vector3 gravity, float dt);

protected:
    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnRemoved() override;

private:
    friend class PhysicsWorld3D;
    Vector3 FreeAxes(Vector3 v) const;

    float mass_ = 1;
    Vector3 pendingAcceleration_;
    PhysicsWorld3D* world_ = nullptr;
    int32_t listIndex_ = -1;
};

} // namespace engine::phys3d
