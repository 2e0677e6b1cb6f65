/*
 * Implements angle stepping, damping, floor division, powers of two and the gamma curves. The int
 * and 64-bit overloads of FloorDiv and FloorMod share one template each, which checks the divisor
 * before dividing. SmoothDamp stores nothing itself: its spring state lives in the caller's
 * velocity, which has to be passed back in on the next step.
 */
#include "engine/math/Mathf.h"

#include <limits>
#include <stdexcept>

namespace engine {

namespace {

template <typename Int>
void CheckDivisor(Int b) {
    if (b == 0) {
        throw std::domain_error("floor division by zero");
    }
}

template <typename Int>
Int FloorDivImpl(Int a, Int b) {
    CheckDivisor(b);
    if (a == std::numeric_limits<Int>::min() && b == -1) {
        throw std::overflow_error("floor division overflows");
    }
    // -7 / 2 gives -3 with remainder -1, so the step below makes it -4.
    Int q = a / b;
    // C++ division truncates; step down when the exact quotient was negative and not whole.
    if (a % b != 0 && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

template <typename Int>
Int FloorModImpl(Int a, Int b) {
    CheckDivisor(b);
    // min % -1 traps on common hardware although the answer is simply 0.
    if (b == -1) {
        return 0;
    }
    Int r = a % b;
    // A non-zero result takes the divisor's sign: -7 mod 2 turns -1 into 1, and 7 mod -2 turns 1
    // into -1.
    if (r != 0 && ((r < 0) != (b < 0))) {
        r += b;
    }
    return r;
}

} // namespace

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Arrival returns target as given, not the equivalent current + delta. Earlier steps are not
    // wrapped: 350 towards 10 by 15 gives 365.
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float factor = detail::SmoothDampFactor(x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * factor;
    float output = target + (change + temp) * factor;
    // Covers both directions: from below it fires once output exceeds the target, from above once
    // output is at or under it.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // Arriving exactly means no velocity is left; written out because 0 / deltaTime is NaN when
        // the game is paused.
        velocity = 0.0f;
    }
    return output;
}

int Mathf::FloorDiv(int a, int b) {
    return FloorDivImpl(a, b);
}
int Mathf::FloorMod(int a, int b) {
    return FloorModImpl(a, b);
}
std::int64_t Mathf::FloorDiv(std::int64_t a, std::int64_t b) {
    return FloorDivImpl(a, b);
}
std::int64_t Mathf::FloorMod(std::int64_t a, std::int64_t b) {
    return FloorModImpl(a, b);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) {
        return 1;
    }
    // 64 bits let the loop reach 2^31 for inputs above 2^30, where int could not hold the result.
    std::int64_t power = 1;
    while (power < value) {
        power <<= 1;
    }
    if (power > std::numeric_limits<int>::max()) {
        throw std::overflow_error("next power of two exceeds int");
    }
    return static_cast<int>(power);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) {
        return 1;
    }
    std::int64_t next = 1;
    while (next < value) {
        next <<= 1;
    }
    // 5 lies 1 from 4 and 3 from 8, giving 4; 6 ties and gives 8.
    const std::int64_t previous = next >> 1;
    // A value half-way between two powers goes to the larger one.
    const std::int64_t closest = value - previous < next - value ? previous : next;
    if (closest > std::numeric_limits<int>::max()) {
        throw std::overflow_error("closest power of two exceeds int");
    }
    return static_cast<int>(closest);
}

float Mathf::GammaToLinearSpace(float value) {
    // Negative inputs stay on this straight part, so pow never sees a negative base.
    if (value <= 0.04045f) {
        return value / 12.92f;
    }
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f) {
        return value * 12.92f;
    }
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

} // namespace engine
