/*
 * Fills in a tween's settings: each setter changes its fields and returns the same tween, so calls
 * can be chained. Times and loop counts are brought into a standard form here, and equal curves
 * are shared between tweens. Most setters touch nothing but the tween; SetObject goes through the
 * owning engine, as the tween is linked into a list for its object.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace engine {

// Several flags may be set at once, so the order of this list decides. With none set the answer is
// Scaled.
TweenTimeMode Tween::timeMode() const {
    for (TweenTimeMode mode :
         {TweenTimeMode::Scaled, TweenTimeMode::Unscaled, TweenTimeMode::Frames, TweenTimeMode::Manual})
        if (HasTimeFlag(mode))
            return mode;
    return TweenTimeMode::Scaled;
}

// NaN and infinity fail the first test, and a tween without an owner can still report its error.
float Tween::CheckedSeconds(float seconds, const char* what) const {
    if (std::isfinite(seconds) && seconds >= 0.0f)
        return seconds;
    Log::Error("Tween {} on \"{}\": {} {} is not a valid number of seconds; using 0", id_,
               owner_ ? owner_->DescribeObject(*this) : std::string("(none)"), what, seconds);
    return 0.0f;
}

Tween& Tween::SetTime(float seconds) {
    time_ = CheckedSeconds(seconds, "time");
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = CheckedSeconds(seconds, "delay");
    return *this;
}

Tween& Tween::SetEase(Easing easing) {
    easing_ = easing;
    // A named ease drops the curve, while passing Easing::AnimationCurve keeps the one already
    // set.
    if (easing != Easing::AnimationCurve)
        curve_.reset();
    return *this;
}

namespace {

// Compares exactly, and lists of different lengths are unequal.
bool SameKeys(const AnimationCurve& a, const AnimationCurve& b) {
    return std::equal(a.keys().begin(), a.keys().end(), b.keys().begin(), b.keys().end(),
                      [](const Keyframe& x, const Keyframe& y) {
                          return x.time == y.time && x.value == y.value && x.inTangent == y.inTangent &&
                                 x.outTangent == y.outTangent;
                      });
}

// A tween never changes its curve, so tweens eased by equal curves may share one copy: the last few
// copies made are kept, and an owner that eases each turn by the same curve of its own allocates
// nothing after the first.
std::shared_ptr<const AnimationCurve> SharedCurve(const AnimationCurve& curve) {
    // A ring shared by all tweens. Nothing locks it, so curves must be set from one thread at a
    // time.
    static std::array<std::shared_ptr<const AnimationCurve>, 8> recent;
    static size_t next = 0;
    for (const auto& kept : recent)
        if (kept && SameKeys(*kept, curve))
            return kept;
    auto made = std::make_shared<const AnimationCurve>(curve);
    // The ninth different curve takes the place of the oldest. Tweens eased by that one keep it
    // alive through their own pointer.
    recent[next] = made;
    next = (next + 1) % recent.size();
    return made;
}

} // namespace

Tween& Tween::SetEase(const AnimationCurve& curve) {
    easing_ = Easing::AnimationCurve;
    // The tween holds a copy, so the caller's curve may change or go away afterwards.
    curve_ = SharedCurve(curve);
    return *this;
}

Tween& Tween::SetOvershoot(float overshoot) {
    overshoot_ = overshoot;
    return *this;
}

Tween& Tween::SetLoopOnce() {
    loopType_ = TweenLoop::Once;
    loopCount_ = 1;
    return *this;
}

Tween& Tween::SetRepeat(int legs) {
    loopType_ = TweenLoop::Restart;
    // Any negative count is stored as -1, the one value for endless; 0 is kept as it is.
    loopCount_ = legs < 0 ? -1 : legs;
    return *this;
}

Tween& Tween::SetLoopPingPong(int times) {
    loopType_ = TweenLoop::PingPong;
    // Three times there and back are stored as 6 legs. Endless must stay -1 and is not doubled.
    loopCount_ = times < 0 ? -1 : 2 * times;
    return *this;
}

Tween& Tween::SetLoopCount(int legs) {
    // Leaves the loop type alone, so call it after the setters above, which overwrite the count.
    loopCount_ = legs < 0 ? -1 : legs;
    return *this;
}

// Turning it off clears just its own flag and does not bring Scaled back. From the default, on
// gives Unscaled alone and off gives no flag, which timeMode reads as Scaled.
Tween& Tween::SetIgnoreTimeScale(bool on) {
    if (on)
        timeFlags_ = uint8_t((timeFlags_ | Flag(TweenTimeMode::Unscaled)) & ~Flag(TweenTimeMode::Scaled));
    else
        timeFlags_ = uint8_t(timeFlags_ & ~Flag(TweenTimeMode::Unscaled));
    return *this;
}

Tween& Tween::SetUseFrames(bool on) {
    // Leaves the Unscaled flag as it is; if both are set, timeMode answers Unscaled.
    if (on)
        timeFlags_ = uint8_t((timeFlags_ | Flag(TweenTimeMode::Frames)) & ~Flag(TweenTimeMode::Scaled));
    else
        timeFlags_ = uint8_t(timeFlags_ & ~Flag(TweenTimeMode::Frames));
    return *this;
}

Tween& Tween::SetUseManualTime(bool on) {
    if (on)
        timeFlags_ = uint8_t((timeFlags_ | Flag(TweenTimeMode::Manual)) & ~Flag(TweenTimeMode::Scaled));
    else
        timeFlags_ = uint8_t(timeFlags_ & ~Flag(TweenTimeMode::Manual));
    return *this;
}

Tween& Tween::SetOnStart(TweenCallback<void()> callback) {
    // The number picks the signature and must match the order in StartCallback. One start callback
    // is held at a time, so either overload replaces the other's; even an empty one counts for
    // hasOnStart.
    onStart_.emplace<1>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnStart(TweenCallback<void(const TweenParam&)> callback) {
    onStart_.emplace<2>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnStartParam(TweenParam param) {
    // Kept apart from the callback, so it can be set before or after it.
    onStartParam_ = std::move(param);
    return *this;
}

Tween& Tween::SetOnUpdate(TweenCallback<void(float)> callback) {
    // All the update setters fill this one variant, so setting a colour or vector callback removes
    // a float one. The indices follow UpdateCallback's order.
    onUpdate_.emplace<1>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdate(TweenCallback<void(float, const TweenParam&)> callback) {
    onUpdate_.emplace<2>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdateVector2(TweenCallback<void(Vector2)> callback) {
    onUpdate_.emplace<3>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdateVector3(TweenCallback<void(Vector3)> callback) {
    onUpdate_.emplace<4>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdateVector3(TweenCallback<void(Vector3, const TweenParam&)> callback) {
    onUpdate_.emplace<5>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdateColor(TweenCallback<void(Color)> callback) {
    onUpdate_.emplace<6>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnUpdateParam(TweenParam param) {
    onUpdateParam_ = std::move(param);
    return *this;
}

Tween& Tween::SetOnComplete(TweenCallback<void()> callback) {
    // Uses the same variant type as the start callback, so 1 and 2 mean the same signatures.
    onComplete_.emplace<1>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnComplete(TweenCallback<void(const TweenParam&)> callback) {
    onComplete_.emplace<2>(std::move(callback));
    return *this;
}

Tween& Tween::SetOnCompleteParam(TweenParam param) {
    onCompleteParam_ = std::move(param);
    return *this;
}

Tween& Tween::SetOnCompleteOnRepeat(bool on) {
    onCompleteOnRepeat_ = on;
    return *this;
}

Tween& Tween::SetFrom(Vector4 from) {
    // Changes the start alone; the value last applied and the initialised flag stay as they were.
    from_ = from;
    return *this;
}

Tween& Tween::SetTo(Vector4 to) {
    to_ = to;
    return *this;
}

Tween& Tween::SetObject(GameObject* object) {
    // Does nothing for a null object or for the inert tween, whose id is -1. Relink is used rather
    // than setting object_ here because the neighbours in the object's list must change with it.
    if (owner_ && id_ >= 0 && object)
        owner_->Relink(*this, object);
    return *this;
}

} // namespace engine
