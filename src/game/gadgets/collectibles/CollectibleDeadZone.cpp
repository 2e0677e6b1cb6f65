/*
 * Filters contacts by tag, component and side, then calls Kill on the collectible. The side is
 * judged from the two objects' positions, not from the point of contact.
 */
#include "game/gadgets/collectibles/CollectibleDeadZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/gadgets/collectibles/Collectible.h"

void CollectibleDeadZone::OnTriggerEnter2D(engine::phys2d::Collider2D& other) {
    if (other.removed() || !other.gameObject()->CompareTag(Collectible::kTag))
        return;
    Collectible* collectible = other.GetComponent<Collectible>();
    if (!collectible)
        return;
    if (IsOnOpenSide(collectible->transform()->position() - transform()->position()))
        collectible->Kill();
}

bool CollectibleDeadZone::IsOnOpenSide(engine::Vector3 offset) const {
    const engine::Vector3 up = transform()->up();
    // The sign of the dot product decides: with up at (0, 1), an offset of (5, 2) gives 2 and
    // passes, (5, -2) gives -2 and fails, and exactly 0 fails too.
    return offset.x * up.x + offset.y * up.y > 0;
}
