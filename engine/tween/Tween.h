#pragma once
// One animation of the tween engine: what it drives, its timing, ease, loops, time mode and
// callbacks. Tweens live in the engine's slot table: keep a tween's id across frames, never its address.

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenCallback.h"

#include <any>
#include <cstdint>
#include <memory>
#include <variant>

namespace engine {

class GameObject;
class Transform;
class TweenEngine;

enum class TweenKind : uint8_t {
    Value,
    Vector2Value,
    Vector3Value,
    ColorValue,
    Position,
    EulerAngles,
    Scale,
    RotateAround,
    DelayedCall,
    Follow,
};

enum class TweenLoop : uint8_t { Once, Restart, PingPong };

// Which step a tween advances by; a tween keeps one flag per mode and the first set (in this order) wins.
enum class TweenTimeMode : uint8_t { Scaled, Unscaled, Frames, Manual };

// The followed property of a follow tween, by the selector numbers callers pass.
enum class FollowProperty : uint8_t {
    Position = 0,
    LocalPosition = 1,
    X = 2,
    Y = 3,
    Z = 4,
    LocalX = 5,
    LocalY = 6,
    LocalZ = 7,
    Scale = 8,
    // Between the two objects' sprite renderers; nothing while either has none.
    Color = 9,
};

enum class FollowMode : uint8_t { Damp, Linear, Spring, BounceOut };

// The extra argument a callback may receive.
using TweenParam = std::any;

class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // -1 for the inert tween answered when the table is full.
    int32_t id() const { return id_; }
    TweenKind kind() const { return kind_; }
    // 0..2 for a one-axis tween, -1 for the whole vector.
    int axis() const { return axis_; }
    bool local() const { return local_; }
    Vector4 from() const { return from_; }
    Vector4 to() const { return to_; }
    // The value last applied.
    Vector4 value() const { return value_; }
    float time() const { return time_; }
    float delay() const { return delay_; }
    float passed() const { return passed_; }
    Easing easing() const { return easing_; }
    const AnimationCurve* curve() const { return curve_.get(); }
    float overshoot() const { return overshoot_; }
    TweenLoop loopType() const { return loopType_; }
    // Legs left, the current one included; -1 is endless.
    int loopCount() const { return loopCount_; }
    bool HasTimeFlag(TweenTimeMode mode) const { return (timeFlags_ & Flag(mode)) != 0; }
    TweenTimeMode timeMode() const;
    // 1 forward, -1 backward in a ping-pong, 0 stopped.
    int direction() const { return direction_; }
    int lastDirection() const { return lastDirection_; }
    bool initialised() const { return initialised_; }
    // The object whose removal ends this tween.
    GameObject* object() const { return object_; }
    Transform* target() const { return target_.get(); }
    Transform* followTarget() const { return followTarget_.get(); }
    FollowProperty followProperty() const { return followProperty_; }
    FollowMode followMode() const { return followMode_; }
    Vector3 rotateAxis() const { return rotateAxis_; }
    bool hasOnStart() const { return onStart_.index() != 0; }
    bool hasOnUpdate() const { return onUpdate_.index() != 0; }
    bool hasOnComplete() const { return onComplete_.index() != 0; }
    bool onCompleteOnRepeat() const { return onCompleteOnRepeat_; }
    const TweenParam& onStartParam() const { return onStartParam_; }
    const TweenParam& onUpdateParam() const { return onUpdateParam_; }
    const TweenParam& onCompleteParam() const { return onCompleteParam_; }

    // Negative or non-finite times and delays become 0 with one error.
    Tween& SetTime(float seconds);
    Tween& SetDelay(float seconds);
    Tween& SetEase(Easing easing);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetOvershoot(float overshoot);
    Tween& SetLoopOnce();
    // Plays `legs` legs, restarting between them (-1 endless).
    Tween& SetRepeat(int legs);
    // Plays 2 × `times` legs, forward and back (-1 endless), so it ends at its start value.
    Tween& SetLoopPingPong(int times = -1);
    // Legs left, the current one included.
    Tween& SetLoopCount(int legs);
    // Each sets its flag and clears the normal (scaled) one.
    Tween& SetIgnoreTimeScale(bool on = true);
    Tween& SetUseFrames(bool on = true);
    Tween& SetUseManualTime(bool on = true);

    Tween& SetOnStart(TweenCallback<void()> callback);
    Tween& SetOnStart(TweenCallback<void(const TweenParam&)> callback);
    Tween& SetOnStartParam(TweenParam param);
    Tween& SetOnUpdate(TweenCallback<void(float)> callback);
    Tween& SetOnUpdate(TweenCallback<void(float, const TweenParam&)> callback);
    Tween& SetOnUpdateVector2(TweenCallback<void(Vector2)> callback);
    Tween& SetOnUpdateVector3(TweenCallback<void(Vector3)> callback);
    Tween& SetOnUpdateVector3(TweenCallback<void(Vector3, const TweenParam&)> callback);
    Tween& SetOnUpdateColor(TweenCallback<void(Color)> callback);
    Tween& SetOnUpdateParam(TweenParam param);
    Tween& SetOnComplete(TweenCallback<void()> callback);
    Tween& SetOnComplete(TweenCallback<void(const TweenParam&)> callback);
    Tween& SetOnCompleteParam(TweenParam param);
    Tween& SetOnCompleteOnRepeat(bool on = true);

    Tween& SetFrom(Vector4 from);
    Tween& SetTo(Vector4 to);
    // Attaches the tween to another object: its removal now ends the tween.
    Tween& SetObject(GameObject* object);

private:
    friend class TweenEngine;

    using StartCallback =
        std::variant<std::monostate, TweenCallback<void()>, TweenCallback<void(const TweenParam&)>>;
    using UpdateCallback =
        std::variant<std::monostate, TweenCallback<void(float)>,
                     TweenCallback<void(float, const TweenParam&)>, TweenCallback<void(Vector2)>,
                     TweenCallback<void(Vector3)>, TweenCallback<void(Vector3, const TweenParam&)>,
                     TweenCallback<void(Color)>>;

    static constexpr uint8_t Flag(TweenTimeMode mode) { return uint8_t(1u << static_cast<unsigned>(mode)); }
    float CheckedSeconds(float seconds, const char* what) const;

    TweenEngine* owner_ = nullptr;
    int32_t id_ = -1;
    int32_t slot_ = -1;
    // Neighbours in the list of tweens attached to the same object.
    int32_t objectPrev_ = -1;
    int32_t objectNext_ = -1;

    TweenKind kind_ = TweenKind::Value;
    int8_t axis_ = -1;
    bool local_ = false;
    bool initialised_ = false;
    bool onCompleteOnRepeat_ = false;
    TweenLoop loopType_ = TweenLoop::Once;
    Easing easing_ = Easing::Linear;
    uint8_t timeFlags_ = Flag(TweenTimeMode::Scaled);
    int8_t direction_ = 1;
    int8_t lastDirection_ = 1;
    int loopCount_ = 1;
    float time_ = 1.0f;
    float delay_ = 0.0f;
    float passed_ = 0.0f;
    float overshoot_ = 1.0f;
    Vector4 from_;
    Vector4 to_;
    Vector4 value_;

    GameObject* object_ = nullptr;
    std::shared_ptr<Transform> target_;
    std::shared_ptr<Transform> followTarget_;
    std::shared_ptr<const AnimationCurve> curve_;

    Vector3 rotateAxis_;
    Quaternion rotateBase_;

    FollowProperty followProperty_ = FollowProperty::Position;
    FollowMode followMode_ = FollowMode::Damp;
    float smoothTime_ = 0.0f;
    float maxSpeed_ = 0.0f;
    float friction_ = 0.0f;
    float accelRate_ = 0.0f;
    float hitDamping_ = 0.0f;
    float speed_ = 0.0f;
    Vector3 velocity_;
    Vector3 alphaVelocity_;

    StartCallback onStart_;
    UpdateCallback onUpdate_;
    StartCallback onComplete_;
    TweenParam onStartParam_;
    TweenParam onUpdateParam_;
    TweenParam onCompleteParam_;
};

} // namespace engine
