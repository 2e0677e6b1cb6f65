#pragma once
// Pipe dodging: the layer scrolls left under pairs of pipes at random heights, the player passes
// between them; each pipe passed and each throw of the toast while the round runs scores a point.
// Two background pieces leapfrog into an endless backdrop. At the end both characters stop dying
// of a second contact and are frozen 1.5 s later. Made from a level's "scene.json" component
// "MiniGameFlowFlappyZuri".

#include "game/hub/minigames/scrolling/MiniGameScrollingFlow.h"

class MiniGameFlowFlappyZuri : public MiniGameScrollingFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowFlappyZuri";
    static constexpr float kFreezeDelay = 1.5f;

    MiniGameFlowFlappyZuri() { rules.useDirectionalJump = false; }

    float movingSpeed = 1;
    engine::Ref<engine::Transform> bg1, bg2;

    void OnPlayerDisassemble();

protected:
    const engine::ListenerTable& Listeners() const override;
    engine::Vector3 Ahead() const override { return engine::Vector3::right(); }
    float Progress(engine::Vector3 local) const override { return local.x; }
    engine::Vector3 LayerVelocity() const override { return engine::Vector3::left() * movingSpeed; }
    void OnGenerated(engine::GameObject& obstacle) override;
    void OnRecycled(engine::GameObject& obstacle) override;
    void OnRunningFrame(engine::Vector3 playerLocal) override;
    void OnRoundOver() override;
};
