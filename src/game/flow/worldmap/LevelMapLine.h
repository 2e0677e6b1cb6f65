#pragma once
// The line drawn from one map node to another: its look follows the node's lock state and whether
// it belongs to the main path or a branch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "game/flow/worldmap/LevelMapLook.h"

namespace engine {
class SpriteRenderer;
}

class LevelMapLine : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> mainSpriteRenderer;
    LevelMapLook mainLockSp = LevelMapLook::Named("line main lock");
    LevelMapLook mainUnLockSp = LevelMapLook::Named("line main unlock");
    LevelMapLook branchLockSp = LevelMapLook::Named("line branch lock");
    LevelMapLook branchUnLockSp = LevelMapLook::Named("line branch unlock");

    void UpdateByData(bool isUnlock, bool isMain);
    // Stretches the sprite from start to end: placed at the midpoint, turned by the signed angle from
    // +x about +z, drawn as wide as the distance; its height stays.
    void SetPosition(engine::Vector3 start, engine::Vector3 end);
};
