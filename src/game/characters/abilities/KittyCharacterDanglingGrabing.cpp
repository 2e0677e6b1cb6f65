/*
 * Holds one other character under the dangling cat. ProcessAbility either moves the held body
 * along or, once the pause is over, scans for one and hands it to Grab, which freezes it and
 * records its offset. Leaving the dangling state only stops this work; ReleaseGrab has to be
 * called to free the body, restore the collider and start the pause.
 */
#include "game/characters/abilities/KittyCharacterDanglingGrabing.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/abilities/AbilitySettings.h"

using engine::platformer::MovementStates;

void KittyCharacterDanglingGrabing::Initialization() {
    CharacterAbility::Initialization();
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

void KittyCharacterDanglingGrabing::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    KittyController* body = cat ? cat->kittyController() : nullptr;
    if (!body || cat->MovementState.CurrentState != MovementStates::Dangling)
        return;
    if (engine::platformer::Character* held = grabbingObject_.Get()) {
        // The held body is not parented to the cat, so it has to be placed again each frame.
        held->transform()->SetPosition(cat->transform()->position() + grabRelativePos_);
        return;
    }
    if (engine::Time::time() <= grabCDTimer_)
        return;
    const engine::Vector2 down = -body->Up();
    // The radius and the travel are both grabMinDistance, so the default 0.5 reaches 1 unit below
    // the bounds. At most three hits are stored.
    const int count = engine::phys2d::Physics2D::CircleCast(
        body->BoundsBottom(), grabMinDistance, down, grabMinDistance,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), std::span(hits_));
    // One body is held: a second grab in the same scan would leave the first frozen and forgotten.
    for (int i = 0; i < count; ++i) {
        const engine::phys2d::RaycastHit2D& hit = hits_[static_cast<size_t>(i)];
        // The cast starts at the cat's own bounds and may report the cat itself.
        if (hit.collider->transform() == cat->transform())
            continue;
        if (auto* held = hit.collider->GetComponent<engine::platformer::Character>()) {
            Grab(held, hit.distance);
            return;
        }
    }
}

void KittyCharacterDanglingGrabing::Grab(engine::platformer::Character* grabable, float /*dist*/) {
    PlayerZuri* cat = cat_.Get();
    KittyController* body = cat ? cat->kittyController() : nullptr;
    if (!grabable || !body)
        return;
    grabbingObject_ = grabable;
    grabable->Freeze();
    // The body is placed along the cat's own down and keeps its z. With the cat at (0, 5), its
    // bottom at (0, 4) and up (0, 1), the body goes to (0, 3.5) and the offset is (0, -1.5).
    const engine::Vector2 bottom = body->BoundsBottom() - body->Up() * grabMinDistance;
    const engine::Vector3 at(bottom.x, bottom.y, grabable->transform()->position().z);
    grabable->transform()->SetPosition(at);
    grabRelativePos_ = at - cat->transform()->position();
    if (const engine::platformer::BodyController* heldBody = grabable->controller())
        body->ExtentColliderBelow(heldBody->Height());
}

void KittyCharacterDanglingGrabing::ReleaseGrab() {
    PlayerZuri* cat = cat_.Get();
    // This undoes the extension made in Grab, and it runs even when nothing is held.
    if (KittyController* body = cat ? cat->kittyController() : nullptr)
        body->ResetColliderSize();
    if (engine::platformer::Character* held = grabbingObject_.Get()) {
        if (engine::platformer::BodyController* heldBody = held->controller()) {
            const engine::Vector3 p = held->transform()->position();
            // The body is moved to a free spot before it is unfrozen, so that it does not start
            // moving inside an obstacle.
            heldBody->SetTransformPosition(heldBody->GetClosestSafePosition(engine::Vector2(p.x, p.y)));
        }
        held->UnFreeze();
    }
    grabbingObject_ = nullptr;
    grabCDTimer_ = engine::Time::time() + kGrabCD;
}

void KittyCharacterDanglingGrabing::ResetAbility() {
    grabbingObject_ = nullptr;
}

void KittyCharacterDanglingGrabing::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(settings, {{"grabMinDistance", &grabMinDistance}});
}
