/*
 * Slides the texture offset from offsetStart to offsetEnd, once per Shine or on a repeating timer;
 * the object stays active afterwards.
 */
#include "DrumelRunTime/ShinyShell.h"

#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"

void ShinyShell::Start() {
    if (autoShine)
        TweenExt::Every(this, shineDelay, [this] { Shine(); });
}

void ShinyShell::Shine() {
    gameObject()->SetActive(true);
    TweenExt::Tween(this, offsetStart, offsetEnd)
        .SetTime(duration)
        .SetEase(engine::Easing::InOutSine)
        .SetOnUpdate([this](float value) { SetTexOffset(value); });
}
