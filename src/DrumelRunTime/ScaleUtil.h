#pragma once
// Volume-keeping squash and stretch of a scale or a transform's local scale: one axis takes a value,
// the others compensate so that the volume stays the same.

#include "DrumelRunTime/StretchTween.h"

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
} // namespace engine

class ScaleUtil {
public:
    ScaleUtil() = delete;
    using Axis = StretchTween::Axis;

    // Single axis: the axis becomes the value, the other two √(volume / value) each (1 for a volume of
    // 0 or less). Pairs: the first becomes the value, the second volume / value / third (1 for a
    // volume of 0 or less). A value of 0 or less changes nothing. The transform forms write the
    // local scale back at once.
    static engine::Vector3 StretchToX(engine::Vector3 scale, float value) {
        return StretchTo3D(scale, value, Axis::X);
    }
    static engine::Vector3 StretchToY(engine::Vector3 scale, float value) {
        return StretchTo3D(scale, value, Axis::Y);
    }
    static engine::Vector3 StretchToZ(engine::Vector3 scale, float value) {
        return StretchTo3D(scale, value, Axis::Z);
    }
    static engine::Vector3 StretchToXY(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::XY);
    }
    static engine::Vector3 StretchToYX(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::YX);
    }
    static engine::Vector3 StretchToXZ(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::XZ);
    }
    static engine::Vector3 StretchToZX(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::ZX);
    }
    static engine::Vector3 StretchToYZ(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::YZ);
    }
    static engine::Vector3 StretchToZY(engine::Vector3 scale, float value) {
        return StretchTo2D(scale, value, Axis::ZY);
    }
    // The value is the first axis's current value × the factor.
    static engine::Vector3 StretchByX(engine::Vector3 scale, float factor) {
        return StretchBy3D(scale, factor, Axis::X);
    }
    static engine::Vector3 StretchByY(engine::Vector3 scale, float factor) {
        return StretchBy3D(scale, factor, Axis::Y);
    }
    static engine::Vector3 StretchByZ(engine::Vector3 scale, float factor) {
        return StretchBy3D(scale, factor, Axis::Z);
    }
    static engine::Vector3 StretchByXY(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::XY);
    }
    static engine::Vector3 StretchByYX(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::YX);
    }
    static engine::Vector3 StretchByXZ(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::XZ);
    }
    static engine::Vector3 StretchByZX(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::ZX);
    }
    static engine::Vector3 StretchByYZ(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::YZ);
    }
    static engine::Vector3 StretchByZY(engine::Vector3 scale, float factor) {
        return StretchBy2D(scale, factor, Axis::ZY);
    }

    static void StretchToX(engine::Transform* transform, float value) {
        Write(transform, value, Axis::X, false);
    }
    static void StretchToY(engine::Transform* transform, float value) {
        Write(transform, value, Axis::Y, false);
    }
    static void StretchToZ(engine::Transform* transform, float value) {
        Write(transform, value, Axis::Z, false);
    }
    static void StretchToXY(engine::Transform* transform, float value) {
        Write(transform, value, Axis::XY, false);
    }
    static void StretchToYX(engine::Transform* transform, float value) {
        Write(transform, value, Axis::YX, false);
    }
    static void StretchToXZ(engine::Transform* transform, float value) {
        Write(transform, value, Axis::XZ, false);
    }
    static void StretchToZX(engine::Transform* transform, float value) {
        Write(transform, value, Axis::ZX, false);
    }
    static void StretchToYZ(engine::Transform* transform, float value) {
        Write(transform, value, Axis::YZ, false);
    }
    static void StretchToZY(engine::Transform* transform, float value) {
        Write(transform, value, Axis::ZY, false);
    }
    static void StretchByX(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::X, true);
    }
    static void StretchByY(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::Y, true);
    }
    static void StretchByZ(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::Z, true);
    }
    static void StretchByXY(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::XY, true);
    }
    static void StretchByYX(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::YX, true);
    }
    static void StretchByXZ(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::XZ, true);
    }
    static void StretchByZX(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::ZX, true);
    }
    static void StretchByYZ(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::YZ, true);
    }
    static void StretchByZY(engine::Transform* transform, float factor) {
        Write(transform, factor, Axis::ZY, true);
    }

    // An axis outside the group (single axes for 3D, pairs for 2D) leaves the scale unchanged.
    static engine::Vector3 StretchTo3D(engine::Vector3 scale, float value, Axis axis);
    static engine::Vector3 StretchTo2D(engine::Vector3 scale, float value, Axis axis);
    static engine::Vector3 StretchBy3D(engine::Vector3 scale, float factor, Axis axis);
    static engine::Vector3 StretchBy2D(engine::Vector3 scale, float factor, Axis axis);
    // Only the compensating number: (volume / value) / the locked axis's scale for a locked X, Y or Z,
    // else √(volume / value); 1 for a volume of 0 or less.
    static float StretchTo(engine::Vector3 scale, float value, Axis lockAxis);
    static bool Is2D(Axis axis) { return axis > Axis::D2; }

    // A 1 s local-scale tween to the stretch of the current scale (single axes below XY, pairs from
    // it); an inert tween without a transform.
    static engine::Tween& TweenStretchTo(engine::Transform* transform, float value, Axis axis);
    // As TweenStretchTo, stretching the given captured scale.
    static engine::Tween& TweenStretchBy(engine::Transform* transform, engine::Vector3 orgScale, float factor,
                                         Axis axis);

    // A tween that belongs to no table slot: setters and callbacks on it do nothing, it never runs,
    // and binding it to a handle leaves the handle empty.
    static engine::Tween& NoTween();

private:
    static void Write(engine::Transform* transform, float amount, Axis axis, bool by);
};
