#pragma once
// The hub's milk bottle: once the main game is finished the cat can drink from it. The cat faces left,
// stands at the drink spot and drinks while the bottle empties over 2 s, then is handed back to the
// player; the bottle fills again on its own.

#include "engine/async/Task.h"
#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"
#include "tween/TweenID.h"

namespace engine {
class SkinnedMeshRenderer;
}

class WBMilkBottleFlow : public engine::EventListener {
public:
    // Blend shape 0 is how far the milk has been drunk (0 full, 100 empty).
    engine::Ref<engine::SkinnedMeshRenderer> milkBottle;
    engine::Vector3 zuriDrinkPos{};
    bool hasDrinkPos = false;
    bool isDrinking = false;

    void OnDestroy() override;

    // Takes the bottle and the drink spot from the hub once its buildings exist; the bottle starts full.
    void OnContainerFlowInit();
    void PlayDrinkMilk();
    void TweenMilkBottle(float value);
    engine::Task<void> PlayDrinkMilkAsync();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    TweenID drinkTween;
};
