/*
 * Looks for a toast in the character's box each time the ability runs with authorization, and
 * kills the first one found in control.
 */
#include "game/characters/abilities/KittyCharacterEatToast.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "game/characters/PlayerToast.h"

void KittyCharacterEatToast::ProcessAbility() {
    if (!AbilityAuthorized())
        return;
    if (PlayerToast* toast = TestForToastPlayer())
        toast->Kill();
}

PlayerToast* KittyCharacterEatToast::TestForToastPlayer() {
    const auto* owner = dynamic_cast<const ZuriCharacter*>(character());
    if (!owner)
        return nullptr;
    // The player layer is not limited to toasts, so hits without a PlayerToast are skipped, as are
    // toasts with inControl unset.
    for (engine::phys2d::Collider2D* hit : CharacterBoxTest::Overlap(
             *owner, engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Player), toastCastResult_))
        if (auto* toast = hit->transform()->GetComponent<PlayerToast>(); toast && toast->inControl)
            return toast;
    return nullptr;
}
