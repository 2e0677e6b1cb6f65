/*
 * Gives the scrolling round what is particular to the pipe game: a drawn height for each new or
 * reused pair, an endless backdrop, a point per throw and the ending. The base flow drives it,
 * calling OnGenerated and OnRecycled as it lays the row and OnRunningFrame after its scoring test,
 * while throws arrive as a game event. Both kinds of point go to the same score manager. At the
 * end, contact deaths are switched off at once and the freeze follows later.
 */
#include "game/hub/minigames/scrolling/MiniGameFlowFlappyZuri.h"

#include "Drumel.Common/GameEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/characters/PlayerToast.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriCharacterDeadlyDetection.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/scrolling/FlappyZuriPipe.h"
#include "tween/TweenExt.h"

#include <cmath>

const engine::ListenerTable& MiniGameFlowFlappyZuri::Listeners() const {
    using F = MiniGameFlowFlappyZuri;
    static const engine::ListenerTable table = WithFrame({
        engine::On<&F::OnPlayerDisassemble>("OnPlayerDisassemble", {GameEvent::PlayerDisassemble}),
    });
    return table;
}

void MiniGameFlowFlappyZuri::OnGenerated(engine::GameObject& obstacle) {
    if (auto* pipe = obstacle.GetComponent<FlappyZuriPipe>())
        pipe->RandomPosY();
}

void MiniGameFlowFlappyZuri::OnRecycled(engine::GameObject& obstacle) {
    // Without a new draw the reused pairs would repeat their old heights in the same order.
    OnGenerated(obstacle);
}

void MiniGameFlowFlappyZuri::OnRunningFrame(engine::Vector3 playerLocal) {
    engine::Transform* first = bg1.Get();
    engine::Transform* second = bg2.Get();
    if (!first || !second)
        return;
    const bool firstInFront = first->localPosition().x > second->localPosition().x;
    engine::Transform* front = firstInFront ? first : second;
    engine::Transform* back = firstInFront ? second : first;
    if (playerLocal.x <= front->localPosition().x)
        return;
    // With the pieces at x -10 and 30 the spacing is 40, so once the player passes 30 the rear one
    // goes to 70 and becomes the front. The two must start at different x, or the step would be 0.
    const float spacing = std::fabs(front->localPosition().x - back->localPosition().x);
    back->SetLocalPosition(front->localPosition() + engine::Vector3::right() * spacing);
}

void MiniGameFlowFlappyZuri::OnPlayerDisassemble() {
    if (roundState() != RoundState::Running)
        return;
    if (MiniGameScoreManager* score = scoreManager.Get())
        score->AddScore(1);
}

void MiniGameFlowFlappyZuri::OnRoundOver() {
    MiniGameScrollingFlow::OnRoundOver();
    ZuriPlayerManager* players = playerManager.Get();
    if (!players)
        return;
    // A second contact would kill again and send another end.
    for (ZuriCharacter* character : {static_cast<ZuriCharacter*>(players->playerZuri()),
                                     static_cast<ZuriCharacter*>(players->playerToast())})
        if (character)
            if (auto* deadly = character->FindAbility<ZuriCharacterDeadlyDetection>())
                deadly->PermitAbility(false);
    engine::Ref<ZuriPlayerManager> manager(players);
    // The handle is resolved again when the delay ends, since the manager may be gone by then.
    TweenExt::After(this, kFreezeDelay, [manager] {
        ZuriPlayerManager* live = manager.Get();
        if (!live)
            return;
        if (PlayerZuri* cat = live->playerZuri())
            cat->Freeze();
        if (PlayerToast* toast = live->playerToast())
            toast->Freeze();
    });
}
