#pragma once
// A damped spring released at rest from `start` towards `end`, answered in closed form at any time:
// the under-damped ring, the critically damped and the over-damped approach, chosen by the damping
// ratio z = damping / (2√(mass × stiffness)) around the natural frequency ω = √(stiffness / mass).

namespace engine {

class DampedSpring {
public:
    DampedSpring() = default;
    DampedSpring(float damping, float mass, float stiffness, float start = 0, float end = 1);

    // At t ≤ 0 the start; a spring without positive mass and stiffness (or with a negative damping)
    // has no motion and answers the end.
    float Evaluate(float t) const;
    float dampingRatio() const { return ratio_; }
    float naturalFrequency() const { return omega_; }

private:
    float start_ = 0;
    float end_ = 1;
    float ratio_ = 1;
    float omega_ = 0;
    bool valid_ = false;
};

} // namespace engine
