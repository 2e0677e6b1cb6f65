/*
 * Keeps two separately sorted key lists, samples both at the same clamped time and joins colour
 * and alpha at the end. The setters replace an empty list with two keys and sort before storing,
 * so Sample can rely on a non-empty, ordered list. The constructor goes through the same path.
 */
#include "engine/math/Gradient.h"

#include <algorithm>

namespace engine {

namespace {

template <class Key, class Read>
auto Sample(const std::vector<Key>& keys, float time, Read read) {
    if (time <= keys.front().time)
        return read(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        // Equal times make a hard step: with keys A and B both at 0.5, time 0.5 gives A and
        // anything later blends from B.
        if (time <= next.time) {
            const Key& previous = keys[i - 1];
            float span = next.time - previous.time;
            float t = span > 0 ? (time - previous.time) / span : 1.0f;
            return read(previous) + (read(next) - read(previous)) * t;
        }
    }
    return read(keys.back());
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

Gradient::Gradient() {
    SetKeys({}, {});
}

void Gradient::SetColorKeys(std::vector<GradientColorKey> keys) {
    if (keys.empty())
        keys = {{Color::white(), 0.0f}, {Color::white(), 1.0f}};
    SortByTime(keys);
    colorKeys_ = std::move(keys);
}

void Gradient::SetAlphaKeys(std::vector<GradientAlphaKey> keys) {
    if (keys.empty())
        keys = {{1.0f, 0.0f}, {1.0f, 1.0f}};
    SortByTime(keys);
    alphaKeys_ = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    SetColorKeys(std::move(colors));
    SetAlphaKeys(std::move(alphas));
}

Color Gradient::Evaluate(float time) const {
    time = Mathf::Clamp01(time);
    Color color = Sample(colorKeys_, time, [](const GradientColorKey& key) { return key.color; });
    // Overwrites the alpha blended from the colour keys, which therefore has no effect.
    color.a = Sample(alphaKeys_, time, [](const GradientAlphaKey& key) { return key.alpha; });
    return color;
}

} // namespace engine
