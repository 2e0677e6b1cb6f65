#pragma once
// The ring-threat game as the level-scene component "MiniGameFlowVesk" with the fields its reader
// takes, and the ring's template.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

#include <string>

namespace RingScenes {

struct VeskSettings {
    MiniGameScene::FrameSettings frame;
    // The arena's centre, the parent of every ring.
    engine::Vector3 centre;
    std::string ring = "MiniGames/VeskThreat";
    engine::Vector2 angleRange{18, 45};
    engine::Vector2 horizonForceRange{3, 10};
    float outRadius = 10;
    float inRadius = 1;
    float radiusShrinkTime = 3;
    engine::Vector2 threatGapRange{2, 4};
    float threatGapChangeTime = 30;
    float startDelay = 4;

    // "centre"; "ring" a registered template; "angleRange" within (0, 180) degrees; the radii,
    // times, gaps and forces above 0 with "inRadius" below "outRadius"; ranges with x at most y.
    static VeskSettings Read(const MiniGameFields& fields);
};

void Register();

} // namespace RingScenes
