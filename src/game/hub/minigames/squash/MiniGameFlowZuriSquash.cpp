/*
 * Builds the squash scene from its settings and switches play on and off around the ball. Read
 * turns the entry's fields into Settings, and Register hands them to a builder that makes the ball
 * first and then the flow holding a reference to it. The ball waits, visible but still, until
 * OnRoundStart; at the floor it stops itself, so OnRoundOver has only the input left to switch
 * off.
 */
#include "game/hub/minigames/squash/MiniGameFlowZuriSquash.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/Disc.h"
#include "game/characters/ZuriPlayerManager.h"
#include "game/hub/minigames/frame/MiniGameScoreManager.h"
#include "game/hub/minigames/squash/MgSquashBall.h"
#include "game/services/ZuriSoundManager.h"

// Set in the constructor, so the rules are in place as soon as AddComponent returns the flow.
MiniGameFlowZuriSquash::MiniGameFlowZuriSquash() {
    rules.panelDelay = 0.5f;
    rules.gameOverOnce = false;
    rules.resetReloads = false;
}

// Each field passes the struct's own value as its fallback, so the defaults live in Settings
// alone. The speed gain may be 0, which keeps the ball at one speed; size, distance and speed must
// be above 0.
MiniGameFlowZuriSquash::Settings MiniGameFlowZuriSquash::Read(const MiniGameFields& fields) {
    Settings settings;
    settings.frame = MiniGameScene::FrameSettings::Read(fields);
    const MiniGameFields ball = fields.Child("ball");
    settings.ballAt = ball.Point("at", settings.ballAt);
    settings.ballSize = ball.Positive("size", settings.ballSize);
    settings.hitDistance = ball.Positive("hitDistance", settings.hitDistance);
    settings.moveSpeed = ball.Positive("moveSpeed", settings.moveSpeed);
    settings.moveSpeedIncrease = ball.NotNegative("moveSpeedIncrease", settings.moveSpeedIncrease);
    return settings;
}

void MiniGameFlowZuriSquash::Register() {
    MiniGameScene::Register<Settings>(
        FullName, true, &Read,
        [](LevelScene::Context&, const Settings& settings,
           const MiniGameScene::Frame& frame) -> MiniGameFlow* {
            // The frame must hold a live root, since both objects are created under its transform.
            engine::GameObject* root = frame.root.Get();
            engine::GameObject* ballObject = engine::GameObject::Create("Squash Ball", root->transform());
            ballObject->transform()->SetPosition({settings.ballAt.x, settings.ballAt.y, 0});
            ballObject->transform()->SetLocalScale(
                engine::Vector3(settings.ballSize, settings.ballSize, settings.ballSize));
            auto* look = ballObject->AddComponent<engine::Disc>();
            // Half a unit, the same half MgSquashBall::Radius takes of the scale, so the drawn
            // edge and the cast's edge should be changed together.
            look->radius = 0.5f;
            look->color = engine::Color(0.85f, 0.95f, 0.3f, 1);
            auto* ball = ballObject->AddComponent<MgSquashBall>();
            ball->scoreManager = frame.scoreManager;
            ball->hitDistance = settings.hitDistance;
            ball->moveSpeed = settings.moveSpeed;
            ball->moveSpeedIncrease = settings.moveSpeedIncrease;
            engine::PlayTrace::TrackPosition("ball", ballObject);

            auto* flow = engine::GameObject::Create("Squash Flow", root->transform())
                             ->AddComponent<MiniGameFlowZuriSquash>();
            flow->ball = ball;
            return flow;
        });
}

void MiniGameFlowZuriSquash::SetMusic() {
    ZuriSoundManager::PlayMiniGameBGM();
}

void MiniGameFlowZuriSquash::OnRoundStart() {
    if (MgSquashBall* moving = ball.Get())
        moving->isMoving = true;
}

void MiniGameFlowZuriSquash::OnRoundOver() {
    if (ZuriPlayerManager* players = playerManager.Get())
        players->SetInputActive(false);
}
