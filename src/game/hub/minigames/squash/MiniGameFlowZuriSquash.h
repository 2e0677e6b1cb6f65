#pragma once
// The squash game's flow: the ball moves from the round's start; every end (the ball's floor) switches
// the characters' input off, and the panel follows half a second after the first. It keeps the start
// check's mode the last game left and the control set entering play gives; the pause menu's restart
// is the level flow's.

#include "game/hub/minigames/frame/MiniGameFlow.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

class MgSquashBall;

class MiniGameFlowZuriSquash : public MiniGameFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowZuriSquash";

    engine::Ref<MgSquashBall> ball;

    // The scene's entry: the frame's fields and "ball": {"at": [x, y], "size", "hitDistance",
    // "moveSpeed", "moveSpeedIncrease"}.
    struct Settings {
        MiniGameScene::FrameSettings frame;
        engine::Vector2 ballAt{0, 0};
        float ballSize = 1;
        float hitDistance = 2;
        float moveSpeed = 5;
        float moveSpeedIncrease = 0.2f;
    };
    static Settings Read(const MiniGameFields& fields);
    static void Register();

    MiniGameFlowZuriSquash();

protected:
    void SetMusic() override;
    void OnRoundStart() override;
    void OnRoundOver() override;
};
