/*
 * Turns spring parameters into a position at a given time. Construction checks the parameters and
 * stores ratio and frequency once; Evaluate computes a progress x, 0 at the start and 1 at the
 * end, and scales it onto start_..end_. No state advances between calls, so times may be asked in
 * any order.
 */
#include "engine/math/DampedSpring.h"

#include <cmath>

namespace engine {

namespace {
// Ratios this close to 1 take the critically damped form, where the other two divide by ~0.
constexpr float kCriticalBand = 1e-4f;
} // namespace

DampedSpring::DampedSpring(float damping, float mass, float stiffness, float start, float end)
    : start_(start), end_(end) {
    valid_ = std::isfinite(damping) && std::isfinite(mass) && std::isfinite(stiffness) && mass > 0 &&
             stiffness > 0 && damping >= 0;
    if (!valid_)
        return;
    ratio_ = damping / (2 * std::sqrt(mass * stiffness));
    omega_ = std::sqrt(stiffness / mass);
}

float DampedSpring::Evaluate(float t) const {
    if (!valid_)
        return end_;
    if (t <= 0)
        return start_;
    const float z = ratio_;
    const float w = omega_;
    float x;
    if (std::fabs(z - 1) <= kCriticalBand) {
        x = 1 - std::exp(-w * t) * (1 + w * t);
    } else if (z < 1) {
        const float wd = w * std::sqrt(1 - z * z);
        x = 1 - std::exp(-z * w * t) * (std::cos(wd * t) + (z * w / wd) * std::sin(wd * t));
    } else {
        const float root = std::sqrt(z * z - 1);
        const float r1 = -w * (z - root);
        const float r2 = -w * (z + root);
        // Both roots are negative, so the exponentials die out; at t = 0 the fraction is -1 and x
        // starts at 0.
        x = 1 + (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r1 - r2);
    }
    return start_ + (end_ - start_) * x;
}

} // namespace engine
