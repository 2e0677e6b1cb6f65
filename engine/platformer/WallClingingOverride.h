#pragma once
// Put on a wall to say whether characters may cling to it, and how much it slows their slide.

#include "engine/core/Component.h"

namespace engine::platformer {

class WallClingingOverride : public Behaviour {
public:
    bool CanWallClingToThis = true;
    // The slide's slow-fall factor on this wall (per 1/60 s; 1 is no slowing).
    float WallClingingSlowFactor = 1;
};

} // namespace engine::platformer
