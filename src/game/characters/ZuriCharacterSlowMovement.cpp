/*
 * Slows the character's walk while its body overlaps a prop tagged as a slow area. Each frame it
 * checks a box of the body's size at the character's position and writes the result into the
 * walking ability's speed multiplier.
 */
#include "game/characters/ZuriCharacterSlowMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "engine/platformer/CharacterSettings.h"

#include <span>

using engine::Vector2;

void ZuriCharacterSlowMovement::ProcessAbility() {
    engine::platformer::BodyController* body = controller();
    engine::platformer::Character* owner = character();
    if (!AbilityAuthorized() || !body || !owner)
        return;
    const engine::Vector3 up3 = transform()->up();
    const Vector2 up(up3.x, up3.y);
    // An up vector pointing along z has no length in the plane and so no angle; it is treated as
    // unrotated.
    const float angle = up.magnitude() < 1e-15f ? 0.0f : Vector2::Angle(up, Vector2(0, 1));
    const engine::Vector3 position = owner->transform()->position();
    const int count = engine::phys2d::Physics2D::OverlapBox(
        Vector2(position.x, position.y), Vector2(body->Width(), body->Height()), angle,
        engine::LayerMask::Of(engine::phys2d::PhysicsLayers::Props), std::span(collider2Ds));
    bool slow = false;
    // Only the first count entries belong to this query, as the array is reused between frames.
    // One slow area is enough to end the loop.
    for (int i = 0; i < count && !slow; ++i)
        slow = collider2Ds[size_t(i)]->gameObject()->tag == kSlowAreaTag;
    // Written every frame, so leaving the area restores 1 by itself, and a multiplier set
    // elsewhere is replaced while this ability runs.
    if (auto* walk = owner->FindAbility<engine::platformer::CharacterHorizontalMovement>())
        walk->AbilityMovementSpeedMultiplier = slow ? slowMovementSpeedMultiplier : 1.0f;
}

// A multiplier of 0 is accepted, and one above 1 would speed the walk up.
void ZuriCharacterSlowMovement::Configure(engine::platformer::CharacterSettings& settings) {
    CharacterAbility::Configure(settings);
    if (settings.Read("slowMovementSpeedMultiplier", slowMovementSpeedMultiplier))
        settings.Require("slowMovementSpeedMultiplier", slowMovementSpeedMultiplier >= 0,
                         "must not be negative");
}
