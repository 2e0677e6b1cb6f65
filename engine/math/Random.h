#pragma once

// The run's single random generator, seeded once so that a run can be replayed exactly. Every range
// mapping is written out here because the standard distributions differ between library versions.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    Random() = delete;

    // The generator takes 32 bits: the seed's two halves are folded together.
    static void InitState(std::uint64_t seed);
    // As last given to InitState (1 before any call).
    static std::uint64_t seed();
    static std::mt19937& Engine();

    // [0, 1], both ends included.
    static float value();
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [min, max): max is excluded; an empty span (max <= min) gives min.
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotationUniform();

    static void ResetForTests();
};

} // namespace engine
