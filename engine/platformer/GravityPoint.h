#pragma once
// A point that pulls characters within reach towards itself, outside gravity zones.

#include "engine/core/Component.h"

namespace engine::platformer {

class GravityPoint : public Behaviour {
public:
    // World units from the point within which it turns a character.
    float DistanceOfEffect = 5;
};

} // namespace engine::platformer
