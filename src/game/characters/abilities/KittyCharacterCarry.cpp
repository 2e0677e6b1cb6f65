/*
 * Looks for a crate while the cat is separate and empty-handed, and looks after the crate while it
 * is held. Picking up and putting down are requested through the cat, whereas AttachPickUp and
 * DetatchPickUp here do the work on the object itself. Both share pickUpObject_, which also tells
 * the gravity zone calls what to forward to.
 */
#include "game/characters/abilities/KittyCharacterCarry.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterGravity.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/AbilitySettings.h"
#include "game/gadgets/CarriableObject.h"

using engine::platformer::CharacterConditions;

void KittyCharacterCarry::Initialization() {
    CharacterAbility::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

// The typed pointer is refreshed with the manager, otherwise the button would still be read from
// the old one. A manager of another type leaves it null and the put-down button has no effect.
void KittyCharacterCarry::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

engine::Transform* KittyCharacterCarry::Anchor() const {
    return carryAnchor ? carryAnchor.Get() : character()->transform();
}

void KittyCharacterCarry::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    if (!cat || cat->ConditionState.CurrentState == CharacterConditions::Frozen || cat->IsAssembled ||
        cat->IsCarrying)
        return;
    // The time is checked first, so no overlap test runs during the pause. A true result
    // guarantees that castCollider_ is set, and the carriable may sit on a parent of that
    // collider.
    if (engine::Time::time() > detatchCDTime_ && TestForPickUp())
        if (auto* carriable = castCollider_->GetComponentInParent<CarriableObject>())
            cat->CarryPickUp(carriable);
}

bool KittyCharacterCarry::TestForPickUp() {
    // Clearing first keeps a collider from an earlier frame from passing as a current touch.
    castCollider_ = nullptr;
    if (!cat_)
        return false;
    for (engine::phys2d::Collider2D* hit :
         CharacterBoxTest::Overlap(*cat_, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Pushables),
                                   castResult_, testBoundOffset))
        if (hit->gameObject()->CompareTag(PICK_UP_TAG)) {
            castCollider_ = hit;
            return true;
        }
    return false;
}

void KittyCharacterCarry::HandleInput() {
    PlayerZuri* cat = cat_.Get();
    if (cat && !cat->IsAssembled && cat->IsCarrying && zuriInput_ && zuriInput_->IsDisassembleButtonDown())
        cat->DetatchPickUp();
}

void KittyCharacterCarry::AttachPickUp(CarriableObject* carriable) {
    // Null clears the reference and does nothing to the object held before.
    pickUpObject_ = carriable;
    if (!carriable)
        return;
    carriable->SetFreeze(true);
    carriable->SnapToParent(Anchor());
}

void KittyCharacterCarry::DetatchPickUp() {
    CarriableObject* carried = pickUpObject_.Get();
    if (!carried)
        return;
    // The crate still lies close to the cat after release, so without this pause it could be
    // picked up again at once. Put down at 10 s, it can be taken only after 10.4 s with the
    // default.
    detatchCDTime_ = engine::Time::time() + detatchCD;
    carried->ReleaseFromParent();
    carried->SetFreeze(false);
    const engine::Vector3 up = Anchor()->up();
    // The push comes last, when the object is unparented and no longer frozen. An anchor up of (0,
    // 1) gives (0, 30) with the default magnitude.
    carried->AddForce(engine::Vector2(up.x, up.y) * detatchForceMagnitude);
    pickUpObject_ = nullptr;
}

// The carried object follows the zone changes passed in here, provided its gravity is a
// ZuriCharacterGravity; otherwise the call does nothing.
void KittyCharacterCarry::SetGravityZone(engine::platformer::GravityZone* zone) {
    if (CarriableObject* carried = pickUpObject_.Get())
        if (auto* gravity = dynamic_cast<ZuriCharacterGravity*>(carried->gravity.Get()))
            gravity->SetZone(zone);
}

void KittyCharacterCarry::ExitGravityZone(engine::platformer::GravityZone* zone) {
    if (CarriableObject* carried = pickUpObject_.Get())
        if (auto* gravity = dynamic_cast<ZuriCharacterGravity*>(carried->gravity.Get()))
            gravity->ExitZone(zone);
}

void KittyCharacterCarry::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    ability_settings::ReadNonNegative(
        settings, {{"detatchForceMagnitude", &detatchForceMagnitude}, {"detatchCD", &detatchCD}});
    settings.Read("testBoundOffset", testBoundOffset);
}

CarriableObject* KittyCharacterCarry::pickUpObject() const {
    return pickUpObject_.Get();
}

engine::phys2d::Collider2D* KittyCharacterCarry::castCollider() const {
    return castCollider_.Get();
}
