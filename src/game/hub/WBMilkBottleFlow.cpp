/*
 * Runs the sequence in which the hub's cat drinks from the milk bottle, from taking control away
 * from the player to handing it back. ContainerFlowInit has to come first: it stores the bottle
 * and the drink spot, and without the spot a request to drink is ignored. The request starts a
 * coroutine that blocks input, places the cat, drives the bottle's blend shape for 2 seconds and
 * then lifts the blocks. isDrinking keeps a second request out meanwhile and tells OnDestroy
 * whether there is something to restore.
 */
#include "game/hub/WBMilkBottleFlow.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/PlayerZuri.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/hub/WorldBaseGameFlow.h"
#include "game/services/SlowMotion.h"
#include "game/services/VeInputManager.h"
#include "game/ui/menus/InGameUIManager.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

const engine::ListenerTable& WBMilkBottleFlow::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&WBMilkBottleFlow::PlayDrinkMilk>("PlayDrinkMilk", {GameEvent::PlayDrinkMilk}),
        engine::On<&WBMilkBottleFlow::OnContainerFlowInit>("OnContainerFlowInit",
                                                           {GameEvent::ContainerFlowInit}),
    };
    return table;
}

void WBMilkBottleFlow::OnContainerFlowInit() {
    auto* flow = engine::GameObject::FindObjectOfType<WorldBaseGameFlow>();
    if (!flow)
        return;
    milkBottle = flow->milkBottle1;
    // The hub may have no such building. Then hasDrinkPos stays false and nobody drinks, but the
    // bottle is still set to full below.
    if (std::optional<engine::Vector3> at = flow->BuildingPosition(WorldBaseGameFlow::MILK_BOTTLE)) {
        // The cat stands 0.45 above the whole unit at or below the building's y: 3.7 gives 3.45,
        // and -1.2 gives -1.55.
        zuriDrinkPos = {at->x, std::floor(at->y) + 0.45f, 0};
        hasDrinkPos = true;
    } else {
        engine::Log::Error("Milk bottle: no \"{}\" building; the cat cannot drink",
                           WorldBaseGameFlow::MILK_BOTTLE);
    }
    TweenMilkBottle(0);
}

void WBMilkBottleFlow::OnDestroy() {
    // These two switches are static and outlive the component. If it goes before the coroutine has
    // reset them, they would stay off in the next scene.
    if (isDrinking) {
        InGameUIManager::ListenToInput = true;
        SlowMotion::AllowInputA11ySlowMotion = true;
    }
}

void WBMilkBottleFlow::TweenMilkBottle(float value) {
    // Looked up on each call, since a running tween may outlast the bottle.
    if (engine::SkinnedMeshRenderer* bottle = milkBottle.Get())
        bottle->SetBlendShapeWeight(0, value);
}

void WBMilkBottleFlow::PlayDrinkMilk() {
    if (isDrinking || !hasDrinkPos)
        return;
    PlayDrinkMilkAsync().Forget();
}

engine::Task<void> WBMilkBottleFlow::PlayDrinkMilkAsync() {
    isDrinking = true;
    InGameUIManager::ListenToInput = false;
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->DeActive();
    GameUtil::Dispatch(this, GameEvent::HideOnScreenMenuButton);
    // Slow motion is ended and barred before the event goes out, so listeners already find both
    // flags changed.
    SlowMotion::InA11ySlowMotion = false;
    SlowMotion::AllowInputA11ySlowMotion = false;
    GameUtil::Dispatch(this, GameEvent::SlowMotionToggle);
    auto* players = engine::GameObject::FindObjectOfType<ZuriPlayerManager>();
    // Held as a Ref because the cat may be destroyed during the wait; it is looked up again
    // afterwards.
    engine::Ref<PlayerZuri> cat = players ? players->playerZuri() : nullptr;
    float depth = 0;
    if (PlayerZuri* drinker = cat.Get()) {
        // The drink spot has z = 0, so the cat's own depth is kept here and put back when it has
        // finished.
        depth = drinker->transform()->position().z;
        // Facing the bottle on its left before it stops moving.
        if (drinker->IsFacingRight)
            drinker->InstantFlip();
        drinker->Freeze();
        drinker->transform()->SetPosition(zuriDrinkPos);
        if (PlayerAnimation* look = PlayerAnimation::Of(drinker))
            look->PlayDrink();
    }
    GameUtil::Dispatch(this, GameEvent::ShowBuildingUI);
    // The refill of an earlier drink is not waited for and may still be running. Left alone, it
    // would write its weights over those of the new tween.
    drinkTween.Cancel();
    TweenMilkBottle(0);
    engine::Ref<WBMilkBottleFlow> self(this);
    TweenExt::setTweenId(TweenExt::Tween(this, 0.0f, 100.0f)
                             .SetTime(2)
                             .SetEase(engine::Easing::Linear)
                             .SetOnUpdate([self](float weight) {
                                 if (WBMilkBottleFlow* live = self.Get())
                                     live->TweenMilkBottle(weight);
                             }),
                         drinkTween);
    // The same 2 seconds as the tween, so the cat is let go when the bottle is empty. Change both
    // together.
    co_await GameUtil::TaskDelay(this, 2);
    if (PlayerZuri* drinker = cat.Get()) {
        // The depth is restored while the cat is still frozen; x and y stay at the drink spot,
        // from where the player takes over.
        drinker->transform()->SetPosition({zuriDrinkPos.x, zuriDrinkPos.y, depth});
        drinker->UnFreeze();
        if (PlayerAnimation* look = PlayerAnimation::Of(drinker)) {
            look->CancelRandomAnimation();
            look->PlayIdle();
        }
    }
    SlowMotion::AllowInputA11ySlowMotion = true;
    // The refill starts after 0.1 s and takes 0.2 s. Nothing waits for it, so the player has
    // control again while the bottle fills.
    TweenExt::setTweenId(TweenExt::Tween(this, 100.0f, 0.0f)
                             .SetTime(0.2f)
                             .SetDelay(0.1f)
                             .SetEase(engine::Easing::OutSine)
                             .SetOnUpdate([self](float weight) {
                                 if (WBMilkBottleFlow* live = self.Get())
                                     live->TweenMilkBottle(weight);
                             }),
                         drinkTween);
    GameUtil::Dispatch(this, GameEvent::ShowOnScreenMenuButton);
    GameUtil::Dispatch(this, GameEvent::HideBuildingUI);
    if (VeInputManager* input = VeInputManager::GetInstance())
        input->Active();
    InGameUIManager::ListenToInput = true;
    isDrinking = false;
}
