#pragma once
// The two scrolling games as level-scene components: "MiniGameFlowFlappyZuri" and
// "MiniGameFlowWallKick" with the fields their readers take and their templates. The
// scenes' own character set-ups are the variant character files their "scene.json" names.

#include "engine/math/Vector3.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

#include <optional>
#include <string>

namespace ScrollingScenes {

// The fields both games read besides the frame's.
struct CommonSettings {
    // Where the row starts, in the world; the layer starts there, unturned.
    engine::Vector3 startPoint;
    float generateGap = 1;
    std::string bgmKey = "W01";
    // Strips on the deadly layer `deadlyWidth` wide: the floor's top and the ceiling's bottom centre;
    // none when left out.
    std::optional<engine::Vector2> deadlyFloor, deadlyCeiling;
    float deadlyWidth = 40;
};

struct FlappyZuriSettings {
    MiniGameScene::FrameSettings frame;
    CommonSettings common;
    float movingSpeed = 1;
    std::string pipe = "MiniGames/FlappyZuriPipe";
    // The width of each of the two background pieces, which leapfrog.
    float backgroundWidth = 40;
    // The top centre of a short ledge on the layer where the pair waits for the start, then scrolls
    // away with the pipes; none when left out.
    std::optional<engine::Vector2> perch;

    // "movingSpeed", "generateGap", "backgroundWidth", "deadlyWidth" above 0; "startPoint",
    // "perch", "deadlyFloor", "deadlyCeiling"; "pipe" a registered template; "bgmKey".
    static FlappyZuriSettings Read(const MiniGameFields& fields);
};

struct WallKickSettings {
    MiniGameScene::FrameSettings frame;
    CommonSettings common;
    float threatMovingSpeed = 5;
    engine::Vector3 threatMovingDirection{0, -1, 0};
    std::string threat = "MiniGames/WallKickThreat";
    // The top centre of the floor the pair starts on, `startingFloorWidth` wide; gone 0.3 s after the
    // round starts. None when left out.
    std::optional<engine::Vector2> startingFloor;
    float startingFloorWidth = 7;

    // As the pipe game, with "threatMovingSpeed" above 0, "threatMovingDirection" not zero,
    // "generateGap" (2 when left out), "threat" a registered template, "startingFloor" and
    // "startingFloorWidth" above 0.
    static WallKickSettings Read(const MiniGameFields& fields);
};

// The templates and the two components; before level scenes are read.
void Register();

} // namespace ScrollingScenes
