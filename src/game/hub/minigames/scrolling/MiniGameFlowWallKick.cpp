/*
 * Adds the waiting phase and the starting floor to the scrolling round. The cat is frozen on ready
 * and again when a portal spawn comes during the wait; the round's start runs the base's scoring
 * and music set-up, then times the floor's removal.
 */
#include "game/hub/minigames/scrolling/MiniGameFlowWallKick.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/scrolling/WallKickThreat.h"
#include "tween/TweenExt.h"

const engine::ListenerTable& MiniGameFlowWallKick::Listeners() const {
    using F = MiniGameFlowWallKick;
    static const engine::ListenerTable table = WithFrame({
        engine::On<&F::OnShowSpawnPortal>("OnShowSpawnPortal", {GameEvent::ShowSpawnPortal}),
    });
    return table;
}

void MiniGameFlowWallKick::OnShowSpawnPortal() {
    // A spawn event during the running round must not freeze the cat, hence the test for the
    // waiting state.
    if (isReady() && roundState() == RoundState::Waiting)
        OnReady();
}

void MiniGameFlowWallKick::OnGenerated(engine::GameObject& obstacle) {
    // A recycled row keeps its shape and its spin.
    if (auto* threat = obstacle.GetComponent<WallKickThreat>())
        threat->Random();
}

void MiniGameFlowWallKick::OnReady() {
    if (ZuriPlayerManager* players = playerManager.Get())
        if (PlayerZuri* cat = players->playerZuri())
            cat->Freeze();
}

void MiniGameFlowWallKick::OnRoundStart() {
    MiniGameScrollingFlow::OnRoundStart();
    // The handle stays empty when the level has no starting floor, and the delayed call then does
    // nothing.
    engine::Ref<engine::GameObject> floor = initPlatform;
    TweenExt::After(this, kFloorDelay, [floor] {
        if (engine::GameObject* live = floor.Get())
            live->SetActive(false);
    });
}
