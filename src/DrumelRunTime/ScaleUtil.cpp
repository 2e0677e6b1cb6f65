/*
 * Computes volume-keeping scales in two core steps, Single for one axis and Double for a pair. The
 * public forms turn an Axis into component indexes and pass them on; an axis that maps to no index
 * gives the scale back as it came. The transform forms read the local scale, run it through
 * Stretch or StretchBy, and either write the result at once or tween to it.
 */
#include "DrumelRunTime/ScaleUtil.h"

#include "tween/TweenExt.h"

#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <memory>

namespace {

// Owns the one inert tween that NoTween fills on demand. The reset destroys it, so a reference
// from NoTween must not be kept across a reset.
std::unique_ptr<engine::Tween>& NoTweenSlot() {
    static std::unique_ptr<engine::Tween> slot;
    return slot;
}

// Drops whatever callers hung on the inert tween, so nothing of one run survives into the next.
[[maybe_unused]] const bool kNoTweenReset = engine::StaticReset::Register([] { NoTweenSlot().reset(); });

// The first and second axis of a pair, or -1.
struct Pair {
    int first = -1;
    int second = -1;
};

// Order matters: the first index takes the value and the second compensates, so XY and YX give
// different results.
Pair PairOf(ScaleUtil::Axis axis) {
    using Axis = ScaleUtil::Axis;
    switch (axis) {
    case Axis::XY:
        return {0, 1};
    case Axis::YX:
        return {1, 0};
    case Axis::XZ:
        return {0, 2};
    case Axis::ZX:
        return {2, 0};
    case Axis::YZ:
        return {1, 2};
    case Axis::ZY:
        return {2, 1};
    default:
        return {};
    }
}

int SingleOf(ScaleUtil::Axis axis) {
    using Axis = ScaleUtil::Axis;
    return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : axis == Axis::Z ? 2 : -1;
}

float Volume(engine::Vector3 scale) {
    return scale.x * scale.y * scale.z;
}

// Both other axes end up equal even if they differed before: (1, 2, 4) with X set to 2 has volume
// 8, so the others become √(8 / 2) = 2.
engine::Vector3 Single(engine::Vector3 scale, int axis, float value) {
    // Written as a negated test so that NaN is turned away along with 0 and negative values.
    if (!(value > 0.0f))
        return scale;
    const float volume = Volume(scale);
    const float other = volume > 0.0f ? std::sqrt(volume / value) : 1.0f;
    engine::Vector3 result(other, other, other);
    result[axis] = value;
    return result;
}

engine::Vector3 Double(engine::Vector3 scale, Pair pair, float value) {
    if (!(value > 0.0f))
        return scale;
    const float volume = Volume(scale);
    // The indexes 0, 1 and 2 add up to 3, so subtracting two leaves the untouched one: for XZ, 3 -
    // 0 - 2 = 1, which is Y.
    const int third = 3 - pair.first - pair.second;
    engine::Vector3 result = scale;
    result[pair.first] = value;
    // For (1, 2, 4) with XY and value 2 this is 8 / 2 / 4 = 1, giving (2, 1, 4), still of volume
    // 8.
    result[pair.second] = volume > 0.0f ? volume / value / scale[third] : 1.0f;
    return result;
}

engine::Vector3 Stretch(engine::Vector3 scale, float value, ScaleUtil::Axis axis) {
    return ScaleUtil::Is2D(axis) ? ScaleUtil::StretchTo2D(scale, value, axis)
                                 : ScaleUtil::StretchTo3D(scale, value, axis);
}

engine::Vector3 StretchBy(engine::Vector3 scale, float factor, ScaleUtil::Axis axis) {
    return ScaleUtil::Is2D(axis) ? ScaleUtil::StretchBy2D(scale, factor, axis)
                                 : ScaleUtil::StretchBy3D(scale, factor, axis);
}

} // namespace

engine::Vector3 ScaleUtil::StretchTo3D(engine::Vector3 scale, float value, Axis axis) {
    const int single = SingleOf(axis);
    return single < 0 ? scale : Single(scale, single, value);
}

engine::Vector3 ScaleUtil::StretchTo2D(engine::Vector3 scale, float value, Axis axis) {
    const Pair pair = PairOf(axis);
    return pair.first < 0 ? scale : Double(scale, pair, value);
}

engine::Vector3 ScaleUtil::StretchBy3D(engine::Vector3 scale, float factor, Axis axis) {
    const int single = SingleOf(axis);
    // The factor becomes an absolute value here, so a product of 0 or less leaves the scale
    // unchanged in Single.
    return single < 0 ? scale : Single(scale, single, scale[single] * factor);
}

engine::Vector3 ScaleUtil::StretchBy2D(engine::Vector3 scale, float factor, Axis axis) {
    const Pair pair = PairOf(axis);
    return pair.first < 0 ? scale : Double(scale, pair, scale[pair.first] * factor);
}

float ScaleUtil::StretchTo(engine::Vector3 scale, float value, Axis lockAxis) {
    const float volume = Volume(scale);
    if (!(volume > 0.0f))
        return 1.0f;
    const int locked = SingleOf(lockAxis);
    // A pair as lockAxis counts as no lock. For (1, 2, 4) and value 2, locking Z gives 8 / 2 / 4 =
    // 1, no lock gives √4 = 2.
    return locked >= 0 ? volume / value / scale[locked] : std::sqrt(volume / value);
}

engine::Tween& ScaleUtil::TweenStretchTo(engine::Transform* transform, float value, Axis axis) {
    if (!transform)
        return NoTween();
    // The target is fixed from the scale at the time of the call; later changes to the transform
    // do not alter it.
    return TweenExt::TweenScale(transform, Stretch(transform->localScale(), value, axis), 1.0f);
}

engine::Tween& ScaleUtil::TweenStretchBy(engine::Transform* transform, engine::Vector3 orgScale, float factor,
                                         Axis axis) {
    if (!transform)
        return NoTween();
    // Starting from orgScale lets repeated calls aim at the same target instead of compounding the
    // factor.
    return TweenExt::TweenScale(transform, StretchBy(orgScale, factor, axis), 1.0f);
}

engine::Tween& ScaleUtil::NoTween() {
    std::unique_ptr<engine::Tween>& slot = NoTweenSlot();
    if (!slot)
        slot = std::make_unique<engine::Tween>();
    return *slot;
}

void ScaleUtil::Write(engine::Transform* transform, float amount, Axis axis, bool by) {
    if (!transform)
        return;
    const engine::Vector3 scale = transform->localScale();
    transform->SetLocalScale(by ? StretchBy(scale, amount, axis) : Stretch(scale, amount, axis));
}
