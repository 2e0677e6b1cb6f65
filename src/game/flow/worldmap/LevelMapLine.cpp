/*
 * Draws a map line as one sprite: UpdateByData picks one of four looks, SetPosition stretches it
 * between two points, and both do nothing without a renderer.
 */
#include "game/flow/worldmap/LevelMapLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SpriteRenderer.h"

void LevelMapLine::UpdateByData(bool isUnlock, bool isMain) {
    engine::SpriteRenderer* renderer = mainSpriteRenderer.Get();
    if (!renderer)
        return;
    const LevelMapLook& look =
        isMain ? (isUnlock ? mainUnLockSp : mainLockSp) : (isUnlock ? branchUnLockSp : branchLockSp);
    look.ApplyTo(*renderer, true);
}

void LevelMapLine::SetPosition(engine::Vector3 start, engine::Vector3 end) {
    engine::SpriteRenderer* renderer = mainSpriteRenderer.Get();
    if (!renderer)
        return;
    // From (0, 0, 0) to (0, -4, 0) the sprite sits at (0, -2, 0), turned by -90 degrees and 4
    // wide.
    const engine::Vector3 along = end - start;
    engine::Transform* place = renderer->transform();
    place->SetPosition((start + end) * 0.5f);
    const float angle =
        engine::Vector3::SignedAngle(engine::Vector3::right(), along, engine::Vector3::forward());
    place->SetRotation(engine::Quaternion::Euler(0, 0, angle));
    renderer->size = {along.magnitude(), renderer->size.y};
}
