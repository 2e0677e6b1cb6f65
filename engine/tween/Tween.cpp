#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

#include <cmath>

namespace engine {

TweenTimeMode Tween::timeMode() const {
    for (TweenTimeMode mode :
         {TweenTimeMode::Scaled, TweenTimeMode::Unscaled, TweenTimeMode::Frames, TweenTimeMode::Manual})
        if (HasTimeFlag(mode))
            return mode;
    return TweenTimeMode::Scaled;
}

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
    if (easing != Easing::AnimationCurve)
        curve_.reset();
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    easing_ = Easing::AnimationCurve;
    curve_ = std::make_shared<const AnimationCurve>(curve);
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
    loopCount_ = legs < 0 ? -1 : legs;
    return *this;
}

Tween& Tween::SetLoopPingPong(int times) {
    loopType_ = TweenLoop::PingPong;
    loopCount_ = times < 0 ? -1 : 2 * times;
    return *this;
}

Tween& Tween::SetLoopCount(int legs) {
    loopCount_ = legs < 0 ? -1 : legs;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool on) {
    if (on)
        timeFlags_ = uint8_t((timeFlags_ | Flag(TweenTimeMode::Unscaled)) & ~Flag(TweenTimeMode::Scaled));
    else
        timeFlags_ = uint8_t(timeFlags_ & ~Flag(TweenTimeMode::Unscaled));
    return *this;
}

Tween& Tween::SetUseFrames(bool on) {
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

Tween& Tween::SetOnStart(std::function<void()> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnStart(std::function<void(const TweenParam&)> callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnStartParam(TweenParam param) {
    onStartParam_ = std::move(param);
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(float)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void(float, const TweenParam&)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdateVector2(std::function<void(Vector2)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdateVector3(std::function<void(Vector3)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdateVector3(std::function<void(Vector3, const TweenParam&)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdateColor(std::function<void(Color)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnUpdateParam(TweenParam param) {
    onUpdateParam_ = std::move(param);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void(const TweenParam&)> callback) {
    onComplete_ = std::move(callback);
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
    from_ = from;
    return *this;
}

Tween& Tween::SetTo(Vector4 to) {
    to_ = to;
    return *this;
}

Tween& Tween::SetObject(GameObject* object) {
    if (owner_ && id_ >= 0 && object)
        owner_->Relink(*this, object);
    return *this;
}

} // namespace engine
