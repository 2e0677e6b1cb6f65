#pragma once
// The clickable part of a map node: a pointer press released over its 3D collider sends
// ClickLevelMapNode with the node.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PhysicsPointer.h"

class LevelMapNode;

class LevelMapNodeCollider : public engine::Behaviour, public engine::PointerReleasedOverHandler {
public:
    engine::Ref<LevelMapNode> node;

    void OnEnable() override;
    void OnPointerReleasedOver() override;
};
