#pragma once
// A transform's rest scale and the volume-keeping stretch tweens played from it, by axis and lock, so
// that a squash can always spring back to where it started.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class StretchTween {
public:
    // A single axis stretches in 3D (the other two share the compensation); a pair stretches in 2D (the
    // first takes the value, the second compensates, the third keeps its value). D2 only separates
    // the groups and, like NONE, changes nothing.
    enum class Axis : uint8_t {
        NONE = 0,
        X = 1,
        Y = 2,
        Z = 3,
        D2 = 4,
        XY = 5,
        YX = 6,
        XZ = 7,
        ZX = 8,
        YZ = 9,
        ZY = 10
    };

    engine::Ref<engine::Transform> transform;
    engine::Vector3 orgScale = engine::Vector3::one();
    Axis lockAxis = Axis::NONE;

    StretchTween() = default;
    explicit StretchTween(Axis axis) : lockAxis(axis) {}
    static StretchTween LockX() { return StretchTween(Axis::X); }
    static StretchTween LockY() { return StretchTween(Axis::Y); }
    static StretchTween LockZ() { return StretchTween(Axis::Z); }
    void Lock(Axis axis) { lockAxis = axis; }

    // The axis a stretch of `stretch` (X, Y or Z) uses when `lock` keeps another axis still.
    static Axis AxisFor(Axis stretch, Axis lock);

    // Binds and captures the current local scale as the rest scale.
    void BindTo(engine::Transform* target);
    void BindTo(engine::GameObject* object);
    void Destroy() { transform = nullptr; }
    // The rest scale while unbound.
    engine::Vector3 localScale() const;
    engine::Transform* Transform() const { return transform.Get(); }

    // Every tween form answers the running tween for the caller to time, ease and bind; unbound, they
    // answer an inert tween that moves nothing.
    engine::Tween& Recover();
    void Reset();

    engine::Tween& TweenToX(float value) { return TweenTo(value, AxisFor(Axis::X, lockAxis)); }
    engine::Tween& TweenToY(float value) { return TweenTo(value, AxisFor(Axis::Y, lockAxis)); }
    engine::Tween& TweenToZ(float value) { return TweenTo(value, AxisFor(Axis::Z, lockAxis)); }
    engine::Tween& TweenByX(float factor) { return TweenBy(factor, AxisFor(Axis::X, lockAxis)); }
    engine::Tween& TweenByY(float factor) { return TweenBy(factor, AxisFor(Axis::Y, lockAxis)); }
    engine::Tween& TweenByZ(float factor) { return TweenBy(factor, AxisFor(Axis::Z, lockAxis)); }
    engine::Tween& TweenToXY(float value) { return TweenTo(value, Axis::XY); }
    engine::Tween& TweenToYX(float value) { return TweenTo(value, Axis::YX); }
    engine::Tween& TweenToXZ(float value) { return TweenTo(value, Axis::XZ); }
    engine::Tween& TweenToZX(float value) { return TweenTo(value, Axis::ZX); }
    engine::Tween& TweenToYZ(float value) { return TweenTo(value, Axis::YZ); }
    engine::Tween& TweenToZY(float value) { return TweenTo(value, Axis::ZY); }
    engine::Tween& TweenByXY(float factor) { return TweenBy(factor, Axis::XY); }
    engine::Tween& TweenByYX(float factor) { return TweenBy(factor, Axis::YX); }
    engine::Tween& TweenByXZ(float factor) { return TweenBy(factor, Axis::XZ); }
    engine::Tween& TweenByZX(float factor) { return TweenBy(factor, Axis::ZX); }
    engine::Tween& TweenByYZ(float factor) { return TweenBy(factor, Axis::YZ); }
    engine::Tween& TweenByZY(float factor) { return TweenBy(factor, Axis::ZY); }
    // From the current scale.
    engine::Tween& TweenTo(float value, Axis axis);
    // From the rest scale.
    engine::Tween& TweenBy(float factor, Axis axis);

    static constexpr float kRecoverTime = 0.1f;
};
