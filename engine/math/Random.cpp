#include "engine/math/Random.h"

#include "engine/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {

struct State {
    std::uint64_t seed = 1;
    std::mt19937 engine{1u};
};

// Built on first use so that code running during static initialisation still finds a seeded generator.
State& GetState() {
    static State state;
    return state;
}

std::uint32_t Next() {
    return GetState().engine();
}

} // namespace

void Random::InitState(std::uint64_t seed) {
    State& state = GetState();
    state.seed = seed;
    state.engine.seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

std::uint64_t Random::seed() {
    return GetState().seed;
}

std::mt19937& Random::Engine() {
    return GetState().engine;
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Next()) / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + value() * (max - min);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // The span can exceed INT_MAX (up to 2^32 - 1), so it and the sum are formed in 64 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Next() % span);
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const Vector2 p{x, y};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        const Vector3 p{x, y, z};
        if (p.sqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::onUnitSphere() {
    // Directions of very short samples are coarse on the float grid; such samples are rare enough
    // (about 1 in 10^9) to redraw.
    constexpr float kMinLength = 1e-3f;
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float length = p.magnitude();
        if (length > kMinLength) {
            return p / length;
        }
    }
}

Quaternion Random::rotationUniform() {
    // Shoemake: three uniforms map to a rotation uniformly distributed over all orientations.
    const float u1 = value();
    const float u2 = value();
    const float u3 = value();
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    const float t2 = 2.0f * Mathf::PI * u2;
    const float t3 = 2.0f * Mathf::PI * u3;
    return {a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)};
}

void Random::ResetForTests() {
    InitState(1);
}

} // namespace engine
