/*
 * Passes a release on as a click event even when `node` is null; LevelMapPlayer turns that away.
 */
#include "game/flow/worldmap/LevelMapNodeCollider.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/events/EventBus.h"
#include "game/flow/worldmap/LevelMapNode.h"

void LevelMapNodeCollider::OnEnable() {
    engine::ui::PhysicsPointer::Ensure();
}

void LevelMapNodeCollider::OnPointerReleasedOver() {
    engine::Dispatch(this, GameEvent::ClickLevelMapNode, node.Get());
}
