/*
 * Lets the assembled cat push a crate beside it by walking against it. HandleInput turns the
 * horizontal input into a side, and PushAlong casts a short ray from that side of the body and
 * adds force to the CarriableObject it meets.
 */
#include "game/characters/abilities/ZuriCharacterPush.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/InputManager.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/gadgets/CarriableObject.h"

void ZuriCharacterPush::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

void ZuriCharacterPush::HandleInput() {
    const PlayerZuri* cat = cat_.Get();
    const engine::platformer::InputManager* input = inputManager();
    if (!cat || !input || !cat->IsAssembled || cat->IsCarrying)
        return;
    // Only the sign counts: an input of 0.1 pushes as hard as 1, and 0 does not push.
    if (input->PrimaryMovement.x > 0)
        PushAlong(1);
    else if (input->PrimaryMovement.x < 0)
        PushAlong(-1);
}

void ZuriCharacterPush::PushAlong(float side) {
    const engine::platformer::BodyController* body = controller();
    if (!body)
        return;
    const engine::Transform* tf = character()->transform();
    const engine::Vector3 right3 = tf->right();
    // Built from the character's own right, so it turns with the body. With right (1, 0), side -1,
    // centre x 5 and width 1, the ray starts at x 4.5 and points left.
    const engine::Vector2 right = engine::Vector2(right3.x, right3.y) * side;
    // From the middle of the body's side: the character's pivot sits at its feet, where a ray would
    // run along the floor under every crate standing on it.
    const engine::Vector2 origin = body->BoundsCenter() + right * (body->Width() * 0.5f);
    wallCastHit_ = engine::phys2d::Physics2D::Raycast(
        origin, right, pushTolerance, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Pushables));
    if (!wallCastHit_)
        return;
    // The collider may sit on a child of the crate, hence the search through its parents.
    if (auto* crate = wallCastHit_.collider->GetComponentInParent<CarriableObject>())
        crate->AddForce(right * (pushForceMagnitude * engine::Time::deltaTime()));
}

void ZuriCharacterPush::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(
        settings, {{"pushTolerance", &pushTolerance}, {"pushForceMagnitude", &pushForceMagnitude}});
}
