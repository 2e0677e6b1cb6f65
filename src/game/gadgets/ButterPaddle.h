#pragma once
// A butter surface that the cat bounces on and sticks to. It tells its bounce direction (the up axis
// of its direction transform), whether a character hitting it from a side may fire it, and how far a
// character hanging from it may move along it.

#include "Drumel.Common/Direction.h"
#include "engine/core/Component.h"
#include "tween/TweenID.h"

#include <functional>

namespace engine {
class Transform;
}
namespace engine::platformer {
class BodyController;
}

class ButterPaddle : public engine::Behaviour {
public:
    static constexpr const char* TAG = "Paddle";
    static constexpr float kSquashDelay = 0.2f;
    static constexpr float kSquashSeconds = 0.3f;

    // Its up axis is the bounce direction; the paddle's own transform when none is set.
    engine::Ref<engine::Transform> bounceDirectionTF;
    engine::Ref<engine::Transform> animateTf;
    bool isParentButterBlock = false;
    float bounceScaleY = 1.5f;
    float bounceFactor = 1;
    bool forceResetHeight = false;
    bool shouldPlaySFX = true;
    // Raised at each trigger.
    std::function<void()> onTrigger;
    TweenID jumpSKTween;

    Direction bounceDirection() const;
    // The player is on the bounce side and hits the paddle moving against the bounce direction.
    bool CanTrigger(const engine::Transform* playerTF, Direction triggerDirection) const;
    void Trigger();
    // Squashed to `bounceScaleY` at once, back to 1 after 0.2 s in 0.3 s.
    void PlayAnimation();
    // x kept within the paddle's width for a body of the controller's width; a paddle narrower than
    // the body answers its lower bound.
    float GetSafeMoveRange(const engine::platformer::BodyController* controller, float x) const;

private:
    engine::Vector3 BounceUp() const;
};
