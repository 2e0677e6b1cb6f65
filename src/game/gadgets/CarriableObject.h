#pragma once
// A body the cat can pick up, carry, throw and push: a kinematic rigid body tagged "Pick Up" on the
// pushables layer, moved by its own framework body controller under its own gravity ability. While
// carried it is frozen (no controller, no collider) and parented to the carrier's anchor.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace engine::phys2d {
class Collider2D;
class Rigidbody2D;
} // namespace engine::phys2d
namespace engine::platformer {
class BodyController;
class CharacterGravity;
} // namespace engine::platformer

class CarriableObject : public engine::Behaviour {
public:
    static constexpr const char* PICK_UP_TAG = "Pick Up";

    engine::Ref<engine::phys2d::Rigidbody2D> rigidbody2D;
    engine::Ref<engine::phys2d::Collider2D> collider2D;
    engine::Ref<engine::platformer::BodyController> controller;
    engine::Ref<engine::platformer::CharacterGravity> gravity;
    engine::Ref<engine::Transform> orgParent;
    engine::Vector3 orgScale = engine::Vector3::one();

    // Gives `object` a crate's body of `size` (collider, kinematic rigid body, a body controller that
    // stands on platforms, pushables and moving platforms, an AI framework character with a gravity
    // ability) and this component, linked to them.
    static CarriableObject* AddBody(engine::GameObject& object, engine::Vector2 size = {1, 1});
    // The body's parts without the component, for kinds of crate that add their own.
    static void AddBodyParts(engine::GameObject& object, engine::Vector2 size);

    // Finds the body's parts on its own object where they were not linked, and remembers its parent and
    // scale; templates call it at once, since they are built whole before anything wakes.
    void Awake() override;
    void LinkParts();

    // The body's transform under `parent` at local position zero and identity local rotation.
    void SnapToParent(engine::Transform* parent);
    // Force zero; the body detached to the scene root with its waking scale and no local rotation.
    void ReleaseFromParent();
    void ResetTF();
    void SetFreeze(bool freeze);
    bool frozen() const { return frozen_; }
    // `force` is in the gravity's frame: turned by the gravity angle, then added to the controller's.
    void AddForce(engine::Vector2 force);
    // To its position plus `offset` when the body fits there (the controller's safe move).
    void MoveBy(engine::Vector2 offset);

    engine::Transform* bodyTransform() const;

private:
    bool frozen_ = false;
};
