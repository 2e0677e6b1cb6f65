/*
 * Moves the checkpoint's visual to one of two marker positions, by a tween or at once.
 */
#include "Vesk.LD.Runtime/model/ToastPlayerCheckPoint.h"

#include "engine/core/Transform.h"
#include "tween/TweenExt.h"

engine::Tween* ToastPlayerCheckPoint::TweenTo(engine::Transform* marker) {
    engine::Transform* moved = visual.Get();
    if (!moved || !marker)
        return nullptr;
    engine::Tween& tween = TweenExt::TweenLocalPos(moved, marker->localPosition(), showUpDuration);
    tween.SetEase(engine::Easing::OutCubic);
    // Both directions share this id, so Hide can cancel whichever is running.
    return &TweenExt::setTweenId(tween, showUpTweenID);
}

engine::Tween* ToastPlayerCheckPoint::PlayShowUp() {
    return TweenTo(showUpPos.Get());
}

engine::Tween* ToastPlayerCheckPoint::PlayHide() {
    return TweenTo(hidePos.Get());
}

void ToastPlayerCheckPoint::Hide() {
    // Cancelled first, or a running tween would move the visual away from the hidden position
    // again.
    showUpTweenID.Cancel();
    if (visual && hidePos)
        visual->SetLocalPosition(hidePos->localPosition());
}
