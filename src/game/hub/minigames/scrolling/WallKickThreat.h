#pragma once
// One row of the wall-kick game: the threat shapes it may show, only one active at a time, each with
// a deadly saw that spins about its own up axis two turns a second for as long as the shape shows.
// The row's template is "MiniGames/WallKickThreat".

#include "tween/TweenID.h"

#include "engine/core/Component.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class WallKickThreat : public engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "MiniGames/WallKickThreat";
    static constexpr float kTurnsPerSecond = 2;

    std::vector<engine::Ref<engine::GameObject>> threats;
    // One saw per shape, in the same order.
    std::vector<engine::Ref<engine::Transform>> spinSaw;
    TweenID spinTween;

    // Draws a shape uniformly from the run's generator, shows only that one and spins its saw.
    void Random();
    // The shape shown, or -1 before the first draw.
    int shown() const { return shown_; }

    // The row's template: walls `kWallGap` apart (inner faces), three shapes (a block on the left
    // wall, on the right wall, a bar in the middle), each with its saw.
    static void RegisterTemplate();
    static constexpr float kWallGap = 7;

private:
    int shown_ = -1;
};
