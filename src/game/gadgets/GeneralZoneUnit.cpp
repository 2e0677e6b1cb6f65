/*
 * Fits a zone's collider and visual to its grid rectangle.
 */
#include "game/gadgets/GeneralZoneUnit.h"

#include "engine/core/Transform.h"

void GeneralZoneUnit::UpdateVisual() {
    const engine::Vector2 size = gridRect().worldSize();
    if (engine::Transform* collider = colliderTF.Get())
        collider->SetLocalScale({size.x, size.y, 1});
    // With the default offset, a 3 by 2 zone gets a visual scale of (4, 3, 2).
    if (engine::Transform* visual = visualTF.Get())
        visual->SetLocalScale(
            {size.x + visualScaleOffset.x, size.y + visualScaleOffset.y, visualScaleOffset.z + 1});
    Unit::UpdateVisual();
}
