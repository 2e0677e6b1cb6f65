/*
 * Moves the jump pad with an elastic tween that swings past its target before settling.
 */
#include "game/hub/ride/course/RollerEnding.h"

#include "tween/TweenExt.h"

void RollerEnding::Active() {
    if (engine::Transform* pad = jumpPad.Get())
        TweenExt::TweenLocalPosByZ(pad, jumpPadOffsetY, jumpPadTime)
            .SetEase(engine::Easing::OutElastic)
            .SetOvershoot(jumpPadOvershoot);
}
