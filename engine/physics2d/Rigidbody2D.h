#pragma once
// A 2D body: which colliders in its subtree take part in contacts, and how they may move. There are
// no dynamics yet: velocity and gravity scale are kept for the code that reads them.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

#include <cstdint>

namespace engine::phys2d {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class RigidbodyConstraints2D : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) | uint8_t(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return RigidbodyConstraints2D(uint8_t(a) & uint8_t(b));
}

class Rigidbody2D final : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // A body that is not simulated takes no part in contacts.
    bool simulated = true;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    Vector2 velocity;
    float angularVelocity = 0;
    float gravityScale = 1;

    Vector2 position() const;
    float rotation() const;
    // Moves the body (its transform) at once, keeping its depth.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    // True when its colliders can meet others: simulated and not static.
    bool takesContacts() const { return simulated && bodyType != RigidbodyType2D::Static; }

    // The sleep flag, kept for the code that moves bodies; a body starts awake. Contacts do not
    // depend on it.
    void WakeUp() { awake_ = true; }
    void Sleep() { awake_ = false; }
    bool IsAwake() const { return awake_; }

    void OnEngineEnable() override;
    void OnEngineDisable() override;
    void OnRemoved() override;

private:
    bool awake_ = true;
};

} // namespace engine::phys2d
