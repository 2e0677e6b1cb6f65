/*
 * A physics contact and a direct call both end in the passer's one entry method, which is also
 * told through which trigger the toast came.
 */
#include "game/gadgets/WallPasserTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "game/characters/PlayerToast.h"
#include "game/gadgets/toasters/WallPasser.h"

void WallPasserTrigger::Awake() {
    wallPasser = GetComponentInParent<WallPasser>(true);
}

void WallPasserTrigger::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (WallPasser* passer = wallPasser.Get(); passer && !other.removed())
        passer->OnToastEnter2D(other, this);
}

void WallPasserTrigger::ManualEnter(PlayerToast* toast) {
    WallPasser* passer = wallPasser.Get();
    if (!passer || !toast)
        return;
    // The passer takes a collider, so a toast with none on its own object is ignored.
    if (auto* collider = toast->GetComponent<engine::phys2d::Collider2D>())
        passer->OnToastEnter2D(*collider, this);
}
