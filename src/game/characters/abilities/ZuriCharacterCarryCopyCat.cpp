/*
 * Lets one PlayerZuri carry another as an inactive object and later put it back into the level.
 * ProcessAbility stores the found cat in copyCat_ and sets IsDurezoFollow on the carrier; that
 * flag bars a second pick-up and is what HandleInput requires before a drop. The drop and the
 * forbidden-zone kill both reactivate the carried cat first and clear the flag last. None of them
 * clears copyCat_, so the flag, not the pointer, tells whether a cat is being carried.
 */
#include "game/characters/abilities/ZuriCharacterCarryCopyCat.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/CharacterSettings.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriInputManager.h"
#include "game/characters/abilities/KittyCharacterFollowTarget.h"
#include "game/characters/abilities/ZuriCharacterSwim.h"

using engine::Vector2;
using engine::Vector3;
using engine::platformer::MovementStates;

void ZuriCharacterCarryCopyCat::Initialization() {
    CharacterAbility::Initialization();
    zuriInput_ = dynamic_cast<ZuriInputManager*>(inputManager());
    cat_ = dynamic_cast<PlayerZuri*>(character());
}

void ZuriCharacterCarryCopyCat::SetInputManager(engine::platformer::InputManager* manager) {
    CharacterAbility::SetInputManager(manager);
    zuriInput_ = dynamic_cast<ZuriInputManager*>(manager);
}

PlayerZuri* ZuriCharacterCarryCopyCat::TestForCopyCat() {
    if (!cat_)
        return nullptr;
    const auto hits = CharacterBoxTest::Overlap(
        *cat_, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), copyCatCastResult_);
    return hits.empty() ? nullptr : hits.front()->transform()->GetComponent<PlayerZuri>();
}

void ZuriCharacterCarryCopyCat::ProcessAbility() {
    CharacterAbility::ProcessAbility();
    PlayerZuri* cat = cat_.Get();
    // IsDurezoFollow must be clear here, or a second contact would overwrite copyCat_ while the
    // first cat is still inactive.
    if (!cat || !AbilityAuthorized() || (!cat->IsAssembled && !carryAlone) || cat->IsDurezoFollow)
        return;
    PlayerZuri* found = TestForCopyCat();
    // DisassembleCopyCat resets this cooldown; without it a dropped cat still overlapping the
    // carrier would be taken again on the next pass.
    if (!found || found->InCopyCatPickUpCD())
        return;
    found->Disable();
    found->gameObject()->SetActive(false);
    copyCat_ = found;
    cat->IsDurezoFollow = true;
}

void ZuriCharacterCarryCopyCat::HandleInput() {
    const PlayerZuri* cat = cat_.Get();
    if (cat && AbilityAuthorized() && cat->IsDurezoFollow && zuriInput_ &&
        zuriInput_->IsDisassembleButtonDown() &&
        cat->MovementState.CurrentState != MovementStates::SwimmingIdle)
        DisassembleCopyCat();
}

void ZuriCharacterCarryCopyCat::DisassembleCopyCat() {
    PlayerZuri* cat = cat_.Get();
    PlayerZuri* copy = copyCat_.Get();
    KittyController* body = cat ? cat->kittyController() : nullptr;
    // With nothing to place, the flag is still cleared so that the carrier can pick up again.
    if (!copy || !body) {
        if (cat)
            cat->IsDurezoFollow = false;
        return;
    }
    copy->gameObject()->SetActive(true);
    copy->Respawn();
    copy->ResetCopyCatPickUpCD();
    const Vector3 p = body->transform()->position();
    const Vector2 up2 = body->Up();
    const Vector3 up(up2.x, up2.y, 0);
    const float h = body->Height();
    if (copy->IsFacingRight != cat->IsFacingRight)
        copy->InstantFlip();
    KittyController* copyBody = copy->kittyController();
    if (copyBody) {
        const engine::LayerMask mask = copyBody->PlatformMaskSave();
        // Both spots follow the carrier's own up direction. With a height of 1.5 at y 4, an up of
        // (0, 1) puts above at y 7 and below at y 1; an up of (0, -1) swaps them.
        const Vector3 above = p + up * (h * 2);
        const Vector3 below = p - up * (h * 2);
        Vector3 at = p;
        // Only a drop above receives disassembleForce. When both rays are blocked, the copy cat is
        // set down at the carrier's position.
        if (!copyBody->RayCast(p, above, mask)) {
            at = above;
            copyBody->SetTransformPosition(Vector2(at.x, at.y));
            copyBody->SetForce(disassembleForce);
        } else {
            if (!copyBody->RayCast(p, below, mask))
                at = below;
            copyBody->SetTransformPosition(Vector2(at.x, at.y));
        }
        // Tests the chosen spot, not the carrier's, because the two can lie on different sides of
        // a jelly edge.
        if (copyBody->CheckInJellyBlock(at)) {
            copyBody->GravityActive(false);
            copyBody->SetJellyBlockPassEnabled(true);
            if (ZuriCharacterSwim* swim = copy->swim())
                swim->EnterSwim();
        }
        engine::platformer::GravityZone* zone = nullptr;
        // The copy cat was placed here instead of travelling in, so its gravity zone is set by
        // hand.
        if (copyBody->CheckInGravityZone(at, zone))
            if (ZuriCharacterGravity* gravity = copy->characterGravity())
                gravity->ManualSetGravityZone(zone);
    }
    cat->IsDurezoFollow = false;
}

// Unlike a drop, this looks for no free room and adds no force: the copy cat appears at the
// carrier's position and is killed there through its follow ability.
void ZuriCharacterCarryCopyCat::KillCopyCatByForbitZone() {
    PlayerZuri* cat = cat_.Get();
    PlayerZuri* copy = copyCat_.Get();
    if (!cat || !copy)
        return;
    copy->gameObject()->SetActive(true);
    copy->ShowUpPos(cat->transform()->position());
    if (auto* follow = copy->FindAbility<KittyCharacterFollowTarget>())
        follow->KillByForbitZone();
    if (copy->IsFacingRight != cat->IsFacingRight)
        copy->InstantFlip();
    cat->IsDurezoFollow = false;
}

// Clears only the carried flag; the copy cat is neither reactivated nor moved.
void ZuriCharacterCarryCopyCat::ResetAbility() {
    if (PlayerZuri* cat = cat_.Get())
        cat->IsDurezoFollow = false;
}

void ZuriCharacterCarryCopyCat::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    settings.Read("disassembleForce", disassembleForce);
    settings.Read("carryAlone", carryAlone);
}

PlayerZuri* ZuriCharacterCarryCopyCat::copyCat() const {
    return copyCat_.Get();
}
