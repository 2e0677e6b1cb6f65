/*
 * Computes a tween axis from the stretch and lock settings, then plays a tween to or by b, from a
 * stretched start if the type asks for one. Start captures the rest scale, which each Play and
 * Cancel puts back.
 */
#include "DrumelRunTime/TweenStretch.h"

#include "DrumelRunTime/ScaleUtil.h"
#include "tween/TweenExt.h"

#include "engine/core/Transform.h"

void TweenStretch::Start() {
    orgScale = transform()->localScale();
    UpdateTweenAxis();
}

void TweenStretch::Play() {
    mainTween.SkipToEnd();
    // The settings may have changed since the last play, and there is no editor hook to follow them.
    UpdateTweenAxis();
    // This must precede the start scale: it binds stretchTween, which captures the current scale
    // as its rest. In the other order, a By tween would take the scale already stretched by a as
    // its base.
    ResetScale();
    UpdateStartScale();
    UpdateStretchTweenLock();
    engine::Tween& tween = TweenExt::setTweenId(GetTween(), mainTween);
    tween.SetEase(easeType).SetTime(time);
    if (isEaseElastic())
        tween.SetOvershoot(overshoot);
}

void TweenStretch::Cancel() {
    mainTween.Cancel();
    transform()->SetLocalScale(orgScale);
}

void TweenStretch::ResetScale() {
    transform()->SetLocalScale(orgScale);
    stretchTween.BindTo(gameObject());
}

void TweenStretch::UpdateStartScale() {
    if (!hasStartValue())
        return;
    transform()->SetLocalScale(hasLockAxis() ? ScaleUtil::StretchTo2D(orgScale, a, tweenAxis)
                                             : ScaleUtil::StretchTo3D(orgScale, a, tweenAxis));
}

engine::Tween& TweenStretch::GetTween() {
    if (useByValue())
        return ScaleUtil::TweenStretchBy(stretchTween.Transform(), stretchTween.orgScale, b, tweenAxis);
    return ScaleUtil::TweenStretchTo(stretchTween.Transform(), b, tweenAxis);
}

void TweenStretch::UpdateTweenAxis() {
    // Axis3 counts from 0 and StretchTween::Axis from 1, hence the added 1; AxisLock already
    // shares the latter's numbers. Stretch X (0) becomes 1, and with lock Z (3) the result is XY.
    tweenAxis = StretchTween::AxisFor(StretchTween::Axis(int(stretchAxis) + 1), StretchTween::Axis(lockAxis));
}

void TweenStretch::UpdateStretchTweenLock() {
    if (hasLockAxis())
        stretchTween.lockAxis = StretchTween::Axis(lockAxis);
}

void TweenStretch::OnStretchAxisChanged() {
    // The setting just changed wins, so a clash here drops the lock.
    if (IsStretchAndLockSameAxis())
        lockAxis = AxisLock::NONE;
    UpdateTweenAxis();
}

void TweenStretch::OnLockAxisChanged() {
    // Here the lock wins and the stretch moves away: locking X turns a stretch of X into Y, while
    // locking Y or Z turns a clashing stretch into X.
    if (IsStretchAndLockSameAxis())
        stretchAxis = stretchAxis == Axis3::X ? Axis3::Y : Axis3::X;
    UpdateTweenAxis();
}
