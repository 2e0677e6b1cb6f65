/*
 * Hands the trailing over to the tween engine. Follow drops the earlier follows and starts one
 * tween for the whole position or one for each chosen axis, and `tweens` keeps their ids so that
 * Cancel can stop them. Nothing here runs per frame; the settings go over when a tween is made.
 */
#include "DrumelRunTime/FollowPosition.h"

#include "tween/TweenExt.h"

#include "engine/math/Mathf.h"
#include "engine/tween/TweenEngine.h"

namespace {

engine::FollowProperty ToFollowProperty(FollowPosition::Property property, bool local) {
    using engine::FollowProperty;
    switch (property) {
    case FollowPosition::PositionX:
        return local ? FollowProperty::LocalX : FollowProperty::X;
    case FollowPosition::PositionY:
        return local ? FollowProperty::LocalY : FollowProperty::Y;
    case FollowPosition::PositionZ:
        return local ? FollowProperty::LocalZ : FollowProperty::Z;
    // `kAll` is 2 | 4 | 8 = 14, which no enumerator names, so the whole position arrives here.
    default:
        return local ? FollowProperty::LocalPosition : FollowProperty::Position;
    }
}

} // namespace

float FollowPosition::effectiveMaxSpeed() const {
    return maxSpeed < 0.0f ? engine::Mathf::Infinity : maxSpeed;
}

void FollowPosition::Follow() {
    Cancel();
    if (hasAllProperties()) {
        AddFollowTween(Property(kAll));
        return;
    }
    for (Property axis : {PositionX, PositionY, PositionZ}) {
        if (properties & axis)
            AddFollowTween(axis);
    }
}

void FollowPosition::Cancel() {
    // Without a tween engine there is nothing left to cancel, and the ids are simply forgotten.
    if (engine::TweenEngine* engine = engine::TweenEngine::TryGet()) {
        for (int id : tweens)
            engine->Cancel(id);
    }
    tweens.clear();
}

void FollowPosition::AddFollowTween(Property property) {
    if (engine::Tween* tween = GetFollowTween(property))
        tweens.push_back(tween->id());
}

engine::Tween* FollowPosition::GetFollowTween(Property property) {
    engine::Transform* followed = target.Get();
    if (!followed)
        return nullptr;
    const engine::FollowProperty followedProperty = ToFollowProperty(property, local);
    const float cap = effectiveMaxSpeed();
    switch (followType) {
    case Type::Linear:
        // Takes `moveSpeed` alone; the smooth time and the cap serve the other three types.
        return &TweenExt::FollowLinear(transform(), followed, followedProperty, moveSpeed);
    case Type::Spring:
        return &TweenExt::FollowSpring(transform(), followed, followedProperty, smoothTime, cap, friction,
                                       accelRate);
    case Type::BounceOut:
        return &TweenExt::FollowBounceOut(transform(), followed, followedProperty, smoothTime, cap, friction,
                                          accelRate, hitDamping);
    case Type::Damp:
    default:
        return &TweenExt::FollowDamp(transform(), followed, followedProperty, smoothTime, cap);
    }
}
