/*
 * Moves the part between two marker poses: Reset jumps to the released one, while Activate and
 * DeActivate go through TweenTo. A missing marker leaves the part where it is.
 */
#include "Vesk.LD.Runtime/model/ButtonStateIndicator.h"

#include "DrumelRunTime/GameUtil.h"
#include "engine/core/Transform.h"
#include "tween/TweenExt.h"

void ButtonStateIndicator::Reset() {
    TriggerTarget::Reset();
    if (engine::Transform* off = stateOff.Get()) {
        transform()->SetPosition(off->position());
        transform()->SetEulerAngles(off->eulerAngles());
    }
}

engine::Tween* ButtonStateIndicator::TweenTo(engine::Transform* marker, float time, engine::Easing ease,
                                             float overshoot) {
    if (!marker)
        return nullptr;
    engine::Tween& move =
        TweenExt::TweenLocalPos(transform(), GameUtil::ToLocalPos(transform(), marker->position()), time);
    move.SetEase(ease);
    engine::Tween& turn = TweenExt::TweenAngleLocal(transform(), marker->localEulerAngles(), time);
    turn.SetEase(ease);
    // The plain moves pass 0, which leaves the tweens' own overshoot setting alone.
    if (overshoot > 0) {
        move.SetOvershoot(overshoot);
        turn.SetOvershoot(overshoot);
    }
    // Position and rotation each have their own handle, so the two tweens can run side by side.
    TweenExt::setTweenId(turn, rotTween);
    return &TweenExt::setTweenId(move, posTween);
}

void ButtonStateIndicator::Activate() {
    TweenTo(stateOn.Get(), tweenTime, easeType, 0);
}

void ButtonStateIndicator::DeActivate() {
    TweenTo(stateOff.Get(), tweenTime, easeType, 0);
}
