/*
 * Builds a crate's physics parts and switches them between loose and held. LinkParts records the
 * home parent and scale that ResetTF and ReleaseFromParent later return to, so it must run before
 * the crate is moved to a carrier. Freezing and parenting are separate steps, and the caller
 * combines them. Movement goes through the body controller, so without one AddForce and MoveBy do
 * nothing.
 */
#include "game/gadgets/CarriableObject.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterGravity.h"

using engine::LayerMask;
using engine::Vector2;
using engine::Vector3;
using engine::phys2d::PhysicsLayers;

CarriableObject* CarriableObject::AddBody(engine::GameObject& object, Vector2 size) {
    AddBodyParts(object, size);
    auto* carriable = object.AddComponent<CarriableObject>();
    carriable->LinkParts();
    return carriable;
}

void CarriableObject::AddBodyParts(engine::GameObject& object, Vector2 size) {
    object.tag = PICK_UP_TAG;
    object.SetLayer(PhysicsLayers::Pushables);
    auto* box = object.AddComponent<engine::phys2d::BoxCollider2D>();
    box->SetSize(size);
    // Kinematic, so that trigger zones and the characters' contacts reach it.
    object.AddComponent<engine::phys2d::Rigidbody2D>()->bodyType = engine::phys2d::RigidbodyType2D::Kinematic;
    auto* body = object.AddComponent<engine::platformer::BodyController>();
    body->OneWayPlatformMask = LayerMask::Of(PhysicsLayers::OneWayPlatforms);
    body->MovingPlatformMask = LayerMask::Of(PhysicsLayers::MovingPlatforms);
    body->MovingOneWayPlatformMask = LayerMask::Of(PhysicsLayers::MovingOneWayPlatforms);
    // All five surface layers are joined. Pushables is the crates' own layer, which lets one crate
    // rest on another.
    body->PlatformMask = LayerMask::Of(PhysicsLayers::Platforms) | LayerMask::Of(PhysicsLayers::Pushables) |
                         body->OneWayPlatformMask | body->MovingPlatformMask | body->MovingOneWayPlatformMask;
    body->SavedPlatformMask =
        LayerMask::Of(PhysicsLayers::Platforms) | LayerMask::Of(PhysicsLayers::Pushables);
    auto* character = object.AddComponent<engine::platformer::Character>();
    // No player id: a crate never links an input manager.
    character->PlayerID.clear();
    character->CharacterType = engine::platformer::Character::CharacterTypes::AI;
    object.AddComponent<engine::platformer::CharacterGravity>();
}

void CarriableObject::Awake() {
    LinkParts();
}

// Parts already linked are kept, but parent and scale are read again at each call. A call while
// the crate hangs on an anchor would make that anchor its home.
void CarriableObject::LinkParts() {
    if (!rigidbody2D)
        rigidbody2D = GetComponent<engine::phys2d::Rigidbody2D>();
    if (!collider2D)
        collider2D = GetComponent<engine::phys2d::Collider2D>();
    if (!controller)
        controller = GetComponent<engine::platformer::BodyController>();
    if (!gravity)
        gravity = GetComponent<engine::platformer::CharacterGravity>();
    engine::Transform* body = bodyTransform();
    orgParent = body->parent();
    orgScale = body->localScale();
}

engine::Transform* CarriableObject::bodyTransform() const {
    // The rigid body may sit on another object, and then that object is the one moved; without a
    // rigid body it is this one.
    if (engine::phys2d::Rigidbody2D* body = rigidbody2D.Get())
        return body->transform();
    return transform();
}

void CarriableObject::SnapToParent(engine::Transform* parent) {
    engine::Transform* body = bodyTransform();
    body->SetParent(parent, false);
    // Set after the new parent, because local values are measured from it.
    body->SetLocalPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
}

void CarriableObject::ReleaseFromParent() {
    // Clears whatever force was left, so a throw has to add its force after the release, not
    // before.
    if (engine::platformer::BodyController* body = controller.Get())
        body->SetForce(Vector2());
    engine::Transform* self = bodyTransform();
    self->SetParent(nullptr, true);
    self->SetLocalScale(orgScale);
    self->SetLocalRotation(engine::Quaternion::identity());
}

void CarriableObject::ResetTF() {
    // With no home parent this puts the crate at the scene's origin.
    SnapToParent(orgParent.Get());
}

// The controller, constraints and collider change together, and a missing part is skipped. Thawing
// sets the constraints to none, whatever they were before the freeze.
void CarriableObject::SetFreeze(bool freeze) {
    frozen_ = freeze;
    engine::platformer::BodyController* body = controller.Get();
    engine::phys2d::Rigidbody2D* rigid = rigidbody2D.Get();
    if (body)
        body->SetEnabled(!freeze);
    if (rigid)
        rigid->constraints = freeze ? engine::phys2d::RigidbodyConstraints2D::FreezeAll
                                    : engine::phys2d::RigidbodyConstraints2D::None;
    if (engine::phys2d::Collider2D* collider = collider2D.Get())
        collider->SetEnabled(!freeze);
    // Dropping the force makes the crate start from rest when thawed; waking the rigid body then
    // lets the physics take it up again.
    if (freeze) {
        if (body)
            body->SetForce(Vector2());
    } else if (rigid) {
        rigid->WakeUp();
    }
}

void CarriableObject::AddForce(Vector2 force) {
    engine::platformer::BodyController* body = controller.Get();
    if (!body)
        return;
    // Callers give world directions (the carrier's anchor up, its right); the controller's force lies
    // in the body's own frame, which the gravity angle turned.
    const float angle = gravity ? gravity->GravityAngle : 0.0f;
    // Turning by the negative angle undoes the gravity's turn: at an angle of 90 the force is
    // turned by -90. Without a gravity ability the angle counts as 0 and the force passes
    // unchanged.
    body->AddForce(angle == 0 ? force : GameUtil::Rotate(force, -angle));
}

void CarriableObject::MoveBy(Vector2 offset) {
    engine::platformer::BodyController* body = controller.Get();
    if (!body)
        return;
    const Vector3 here = bodyTransform()->position();
    // The offset is in world units: from (2, 1), an offset of (0.5, 0) asks the controller for
    // (2.5, 1).
    body->MovePosition(Vector2(here.x, here.y) + offset, true);
}
