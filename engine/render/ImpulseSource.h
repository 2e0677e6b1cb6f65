#pragma once
// Camera shakes: a source generates impulses that every CameraBrain adds to its camera's position
// as a decaying sine, in scaled time, until each impulse's duration has passed.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {

class ImpulseSource final : public Behaviour {
public:
    float duration = 0.2f;
    float amplitude = 1.0f;
    // Oscillations per second.
    float frequency = 10.0f;

    // Starts an impulse along the velocity; t runs from now.
    void GenerateImpulse(Vector3 velocity);
    void GenerateImpulse() { GenerateImpulse(Vector3::down()); }
};

// Σ velocity · amplitude · (1 − t/duration) · sin(2π · frequency · t) over the live impulses;
// impulses whose duration has passed are dropped.
Vector3 CurrentImpulse();
// Ends every impulse at once.
void ClearImpulses();

} // namespace engine
