/*
 * Maps a tween's progress to its eased value. Ease settles both ends first, so the formulas in its
 * switch only see t strictly between 0 and 1 and need not be exact at the ends. The bounce and
 * elastic curves share helpers, from which their in, out and in-out forms are made by mirroring or
 * by joining two halves at 0.5.
 */
#include "engine/tween/Easing.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

// With overshoot 1 this makes InBack dip to about -0.1, near t = 0.42.
constexpr float kBack = 1.70158f;
constexpr float kTwoPi = Mathf::PI * 2.0f;

// Four parabolas that meet at 1, with low points at 0, 0.75, 0.9375 and 0.984375. As n is d
// squared, the first reaches 1 at t = 1/d; the second is centred on 1.5/d, and half a step of 1/d
// to either side adds 0.25 to its 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes the oscillation start at 0 for the given amplitude and period.
float ElasticShift(float amplitude, float period) {
    // The amplitude must be at least 1, or asin gives NaN. Amplitude 1 and period 0.3 shift by a
    // quarter period, 0.075.
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

// The swing grows from 1/1024 of the amplitude to all of it as u goes from -1 to 0, where the
// shift makes the result exactly 1 in theory.
float InElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    const float u = t - 1.0f;
    return -(amplitude * std::exp2(10.0f * u) * std::sin((u - s) * kTwoPi / period));
}

// InElastic played backwards: at t = 0 the sine term is -1, which the added 1 cancels.
float OutElastic(float t, float amplitude, float period) {
    const float s = ElasticShift(amplitude, period);
    return amplitude * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / period) + 1.0f;
}

} // namespace

float Ease(Easing easing, float t, float overshoot) {
    // The negated test sends NaN to 0 as well.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return easing == Easing::Punch || easing == Easing::Shake ? 0.0f : 1.0f;
    switch (easing) {
    case Easing::Linear:
    case Easing::AnimationCurve:
        return t;
    case Easing::InQuad:
        return t * t;
    case Easing::OutQuad:
        return t * (2.0f - t);
    case Easing::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump; t = 0.75 gives 0.875.
        return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Easing::InCubic:
        return t * t * t;
    case Easing::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Easing::InOutCubic: {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of
        // 0.9375.
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u + 1.0f;
    }
    case Easing::InQuart:
        return t * t * t * t;
    case Easing::OutQuart: {
        const float u = t - 1.0f;
        return 1.0f - u * u * u * u;
    }
    case Easing::InOutQuart: {
        if (t < 0.5f)
            return 8.0f * t * t * t * t;
        // Here u is not doubled, so it starts at -0.5 and the factor 8 does the scaling: 1 - 8 *
        // 0.0625 = 0.5.
        const float u = t - 1.0f;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Easing::InQuint:
        return t * t * t * t * t;
    case Easing::OutQuint: {
        const float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Easing::InOutQuint: {
        if (t < 0.5f)
            return 16.0f * t * t * t * t * t;
        const float u = 2.0f * t - 2.0f;
        return 0.5f * u * u * u * u * u + 1.0f;
    }
    case Easing::InSine:
        return 1.0f - std::cos(t * Mathf::PI * 0.5f);
    case Easing::OutSine:
        return std::sin(t * Mathf::PI * 0.5f);
    case Easing::InOutSine:
        return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
    case Easing::InExpo:
        // Starts near 0.001 rather than 0; the early return for t = 0 supplies the exact end.
        return std::exp2(10.0f * (t - 1.0f));
    case Easing::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Easing::InOutExpo:
        return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Easing::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Easing::OutCirc: {
        const float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Easing::InOutCirc: {
        if (t < 0.5f)
            return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Easing::InBounce:
        // Reversing both time and value turns the out form into the in form.
        return 1.0f - OutBounce(1.0f - t);
    case Easing::OutBounce:
        return OutBounce(t);
    case Easing::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                        : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Easing::InBack: {
        // Overshoot 0 leaves a plain cubic, and larger values dip further below 0.
        const float s = kBack * overshoot;
        return t * t * ((s + 1.0f) * t - s);
    }
    case Easing::OutBack: {
        const float s = kBack * overshoot;
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Easing::InOutBack: {
        // Each half is drawn at half height, which would halve the swing; the larger factor brings
        // the dip back to about -0.1.
        const float s = kBack * overshoot * 1.525f;
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return 0.5f * (u * u * ((s + 1.0f) * u - s));
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Easing::InElastic:
        // Raising the amplitude to at least 1 keeps ElasticShift within asin's range.
        return InElastic(t, Mathf::Max(1.0f, overshoot), 0.3f);
    case Easing::OutElastic:
        return OutElastic(t, Mathf::Max(1.0f, overshoot), 0.3f);
    case Easing::InOutElastic: {
        const float amplitude = Mathf::Max(1.0f, overshoot);
        // Each half plays a whole elastic curve at double speed and half height.
        if (t < 0.5f)
            return 0.5f * InElastic(2.0f * t, amplitude, 0.45f);
        return 0.5f * OutElastic(2.0f * t - 1.0f, amplitude, 0.45f) + 0.5f;
    }
    case Easing::Spring: {
        const float u = 1.0f - t;
        // Crosses 1 first at t = 1/6, where the cosine is 0, then swings around it while the
        // fourth power damps the swing.
        return 1.0f - u * u * u * u * std::cos(3.0f * Mathf::PI * t);
    }
    case Easing::Punch: {
        const float u = 1.0f - t;
        // Two and a half swings around 0, faded by the square: about 0.81 at t = 0.1.
        return u * u * std::sin(5.0f * Mathf::PI * t);
    }
    case Easing::Shake:
        // One undamped swing: 1 at t = 0.25, -1 at t = 0.75.
        return std::sin(kTwoPi * t);
    }
    // Reached only by a value outside the enum.
    return t;
}

} // namespace engine
