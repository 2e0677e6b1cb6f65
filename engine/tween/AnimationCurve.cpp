/*
 * Keeps keys sorted by time and blends the two around the asked time. FromKeys checks keys before
 * building a curve; the constructors only sort them, and Evaluate's binary search relies on that
 * order.
 */
#include "engine/tween/AnimationCurve.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::optional<AnimationCurve> AnimationCurve::FromKeys(std::vector<Keyframe> keys, std::string& error) {
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& key = keys[i];
        if (!std::isfinite(key.time) || !std::isfinite(key.value) || !std::isfinite(key.inTangent) ||
            !std::isfinite(key.outTangent)) {
            error = fmt::format("key {}: a time, value or tangent is not a finite number", i);
            return std::nullopt;
        }
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty())
        return 0.0f;
    // Written as a negation so that a NaN time also gives the first value.
    if (!(time > keys_.front().time))
        return keys_.front().value;
    if (time >= keys_.back().time)
        return keys_.back().value;
    // Finds the first key strictly later than `time`; the checks above ensure that it and the key
    // before it exist. Where keys share a time, the last of them starts the next segment, which
    // makes a step.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float span = k1.time - k0.time;
    if (span <= 0.0f)
        return k1.value;
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so they are scaled by the span. Keys (0, 0) and (2, 1)
    // with flat tangents give 0.5 at time 1.
    return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

} // namespace engine
