/*
 * Keeps a weak spot for one transform and its rest scale, and passes stretches on to ScaleUtil
 * with the axis chosen by AxisFor. BindTo must come first, as it captures the scale that Recover,
 * Reset and TweenBy work from.
 */
#include "DrumelRunTime/StretchTween.h"

#include "DrumelRunTime/ScaleUtil.h"
#include "tween/TweenExt.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// A lock leaves one other axis free to compensate: stretching X with Y locked gives XZ, so X takes
// the value, Z compensates and Y stays. With no lock, or a lock on the stretched axis itself, the
// single axis is used.
StretchTween::Axis StretchTween::AxisFor(Axis stretch, Axis lock) {
    switch (stretch) {
    case Axis::X:
        return lock == Axis::Y ? Axis::XZ : lock == Axis::Z ? Axis::XY : Axis::X;
    case Axis::Y:
        return lock == Axis::X ? Axis::YZ : lock == Axis::Z ? Axis::YX : Axis::Y;
    case Axis::Z:
        return lock == Axis::X ? Axis::ZY : lock == Axis::Y ? Axis::ZX : Axis::Z;
    default:
        return stretch;
    }
}

// Binding to null sets the rest scale back to one, whereas Destroy keeps the last captured one.
void StretchTween::BindTo(engine::Transform* target) {
    transform = target;
    orgScale = target ? target->localScale() : engine::Vector3::one();
}

void StretchTween::BindTo(engine::GameObject* object) {
    BindTo(object ? object->transform() : nullptr);
}

engine::Vector3 StretchTween::localScale() const {
    engine::Transform* bound = transform.Get();
    return bound ? bound->localScale() : orgScale;
}

engine::Tween& StretchTween::Recover() {
    engine::Transform* bound = transform.Get();
    if (!bound)
        return ScaleUtil::NoTween();
    return TweenExt::TweenScale(bound, orgScale, kRecoverTime);
}

void StretchTween::Reset() {
    if (engine::Transform* bound = transform.Get())
        bound->SetLocalScale(orgScale);
}

engine::Tween& StretchTween::TweenTo(float value, Axis axis) {
    return ScaleUtil::TweenStretchTo(transform.Get(), value, axis);
}

engine::Tween& StretchTween::TweenBy(float factor, Axis axis) {
    return ScaleUtil::TweenStretchBy(transform.Get(), orgScale, factor, axis);
}
