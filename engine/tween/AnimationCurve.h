#pragma once
// A curve of keys (time, value, in and out tangents) evaluated by cubic Hermite between keys and
// clamped outside them; used as a tween's ease.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys out of order are sorted by time (equal times keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // Keys as read from a file: none, with `error` naming the first key, when a key has a
    // non-finite time, value or tangent.
    static std::optional<AnimationCurve> FromKeys(std::vector<Keyframe> keys, std::string& error);

    // 0 without keys (a tween eased by such a curve eases linearly).
    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

} // namespace engine
