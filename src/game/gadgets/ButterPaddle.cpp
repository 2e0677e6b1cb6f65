/*
 * Decides whether a player may bounce off the paddle, fires the bounce callback with a squash
 * animation, and limits an x position to the paddle's width.
 */
#include "game/gadgets/ButterPaddle.h"

#include "engine/core/Transform.h"
#include "engine/platformer/BodyController.h"
#include "engine/tween/Easing.h"
#include "tween/TweenExt.h"

#include <algorithm>

engine::Vector3 ButterPaddle::BounceUp() const {
    const engine::Transform* tf = bounceDirectionTF ? bounceDirectionTF.Get() : transform();
    return tf->up();
}

Direction ButterPaddle::bounceDirection() const {
    return DirectionExtention::GetDirection(BounceUp());
}

bool ButterPaddle::CanTrigger(const engine::Transform* playerTF, Direction triggerDirection) const {
    if (!playerTF)
        return false;
    const engine::Vector3 offset = playerTF->position() - transform()->position();
    const float distance = offset.magnitude();
    // At almost no distance the direction becomes zero instead of dividing by it. The dot product
    // is then 0 and the trigger is refused.
    const engine::Vector3 toPlayer = distance > 0.00001f ? offset / distance : engine::Vector3::zero();
    if (engine::Vector3::Dot(toPlayer, BounceUp()) <= 0)
        return false;
    // The trigger must point against the bounce: a paddle facing up accepts a downward trigger.
    return DirectionExtention::GetOpposite(triggerDirection) == bounceDirection();
}

void ButterPaddle::Trigger() {
    if (onTrigger)
        onTrigger();
    PlayAnimation();
}

void ButterPaddle::PlayAnimation() {
    if (!animateTf)
        return;
    // Squashes at once; the tween then brings y back to 1 after the delay.
    animateTf->SetLocalScale(engine::Vector3(1, bounceScaleY, 1));
    TweenExt::setTweenId(TweenExt::TweenScaleY(animateTf.Get(), 1, kSquashSeconds)
                             .SetDelay(kSquashDelay)
                             .SetEase(engine::Easing::InCubic),
                         jumpSKTween);
}

float ButterPaddle::GetSafeMoveRange(const engine::platformer::BodyController* controller, float x) const {
    const float half = controller ? controller->Width() * 0.5f : 0;
    const float p = transform()->position().x;
    const float s = transform()->localScale().x;
    // Keeps the whole body over the paddle. With p = 10, s = 4 and a body 1 wide, the range is 8.5
    // to 11.5, so x = 13 gives 11.5.
    const float lower = p - s / 2 + half;
    const float upper = p + s / 2 - half;
    if (x < lower)
        return lower;
    return std::min(x, upper);
}
