/*
 * Gives the tail rig short-lived poses by overwriting its springiness, rotation offset, curling,
 * curving and waving. Each timed motion cancels the running tweens, restores the saved values,
 * applies its own changes and starts a timer that undoes them. The restore has to follow the
 * cancel, because a cancelled timer no longer undoes its own motion. Jump is the cancel and
 * restore alone.
 */
#include "game/characters/presentation/TailAnimation.h"

#include "tween/TweenExt.h"

#include "engine/render/TailAnimator.h"

void TailAnimation::Start() {
    SaveOnce();
}

// The motions reach this through RestoreParmas before their first write to the rig, so the values
// kept are the rig's own and not those of a pose in progress.
void TailAnimation::SaveOnce() {
    if (saved_)
        return;
    saved_ = true;
    if (const engine::TailAnimator* rig = tailRig.Get()) {
        orgSpringiness = rig->springiness;
        orgRotationOffset = rig->rotationOffset;
        orgCurling = rig->curling;
        orgCurving = rig->curving;
    }
}

void TailAnimation::SetStiff(bool state) {
    SaveOnce();
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->curling = state ? 0.0f : orgCurling;
}

// Waving is not among the saved values: on is always 1 and off is 0, whatever the rig was set to
// before.
void TailAnimation::SetUseWaving(bool state) {
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->waving = state ? 1.0f : 0.0f;
}

void TailAnimation::CancelTween() {
    landingTween.Cancel();
    walkingTween.Cancel();
    walkingDelayTween.Cancel();
    stiffTween.Cancel();
}

void TailAnimation::RestoreParmas() {
    SaveOnce();
    engine::TailAnimator* rig = tailRig.Get();
    if (!rig)
        return;
    rig->curving = orgCurving;
    rig->springiness = orgSpringiness;
    rig->rotationOffset = orgRotationOffset;
    rig->waving = 1;
    rig->curling = orgCurling;
}

void TailAnimation::Jump() {
    CancelTween();
    RestoreParmas();
}

// A repeated call cancels the pending timer and starts again, so the tail stays stiff for
// stiffDelay after the last call.
void TailAnimation::StiffForAWhile() {
    CancelTween();
    RestoreParmas();
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->curling = 0;
    SetUseWaving(false);
    TweenExt::setTweenId(TweenExt::After(this, stiffDelay,
                                         [this] {
                                             SetUseWaving(true);
                                             SetStiff(false);
                                         }),
                         stiffTween);
}

void TailAnimation::FlipStiffForAWhile() {
    // Shares stiffTween with StiffForAWhile: a flip is ignored while either motion runs, whereas
    // StiffForAWhile cuts a running flip short.
    if (stiffTween.isTweening())
        return;
    CancelTween();
    RestoreParmas();
    SetUseWaving(false);
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->curling = flipCurling;
    TweenExt::setTweenId(TweenExt::After(this, stiffDelay,
                                         [this] {
                                             SetUseWaving(true);
                                             // Puts back the saved curling, which ends flipCurling
                                             // as well as a full stiffening.
                                             SetStiff(false);
                                         }),
                         stiffTween);
}

void TailAnimation::LandForAWhile() {
    // Further landings during the motion are ignored and do not prolong it.
    if (landingTween.isTweening())
        return;
    CancelTween();
    RestoreParmas();
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->springiness = landingSpringiness;
    // Must come after RestoreParmas, which would overwrite the offset with the saved one.
    SetRotationOffset(landingInstantOffset);
    if (disableWavingOnLanding)
        SetUseWaving(false);
    TweenExt::setTweenId(TweenExt::After(this, landingDelay,
                                         [this] {
                                             if (engine::TailAnimator* rig = tailRig.Get()) {
                                                 rig->springiness = orgSpringiness;
                                                 rig->rotationOffset = orgRotationOffset;
                                             }
                                             SetUseWaving(true);
                                         }),
                         landingTween);
}

void TailAnimation::SetRotationOffset(engine::Vector3 eulerDegrees) {
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->rotationOffset = engine::Quaternion::Euler(eulerDegrees);
}

void TailAnimation::PlayWalking() {
    // Tests the delay timer and not the sway, since the timer ends last; repeated calls while
    // walking therefore let each cycle finish.
    if (walkingDelayTween.isTweening())
        return;
    CancelTween();
    RestoreParmas();
    if (diableWavingOnWalking)
        SetUseWaving(false);
    if (engine::TailAnimator* rig = tailRig.Get())
        rig->curving = engine::Quaternion::Euler(walkingCurving);
    TweenExt::setTweenId(TweenExt::Tween(this, walkingWavingRangeMin, walkingWavingRangeMax)
                             .SetTime(walkingWavingDuration)
                             .SetLoopPingPong(1)
                             .SetOnUpdateVector3([this](engine::Vector3 euler) { SetRotationOffset(euler); }),
                         walkingTween);
    // The sway takes two legs, out and back, so with 0.2 per leg the restore comes at 0.03 + 0.4 =
    // 0.43. The small margin puts it after the sway's last write to the rotation offset, which
    // would otherwise undo it.
    TweenExt::setTweenId(TweenExt::After(this, 0.03f + 2 * walkingWavingDuration,
                                         [this] {
                                             if (engine::TailAnimator* rig = tailRig.Get()) {
                                                 rig->rotationOffset = orgRotationOffset;
                                                 rig->curving = orgCurving;
                                             }
                                             SetUseWaving(true);
                                         }),
                         walkingDelayTween);
}
