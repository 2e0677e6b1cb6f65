#pragma once
// Wall kick: the layer scrolls down under rows of threats while the frozen cat waits on the starting
// floor and the toast kicks from wall to wall; each row passed scores a point. A directional toast
// jump also starts the round, and the starting floor goes 0.3 s after the start. Made from a level's
// "scene.json" component "MiniGameFlowWallKick".

#include "game/hub/minigames/scrolling/MiniGameScrollingFlow.h"

class MiniGameFlowWallKick : public MiniGameScrollingFlow {
public:
    static constexpr const char* FullName = "MiniGameFlowWallKick";
    static constexpr float kFloorDelay = 0.3f;

    float threatMovingSpeed = 5;
    engine::Vector3 threatMovingDirection{0, -1, 0};
    engine::Ref<engine::GameObject> initPlatform;

    // A spawn that comes after the characters entered play (the portals' delay) wakes the cat: it is
    // frozen again while the round waits.
    void OnShowSpawnPortal();

    MiniGameFlowWallKick() {
        rules.useDirectionalJump = true;
        generateGap = 2;
    }

protected:
    const engine::ListenerTable& Listeners() const override;
    engine::Vector3 Ahead() const override { return threatMovingDirection * -1.0f; }
    float Progress(engine::Vector3 local) const override { return local.y; }
    engine::Vector3 LayerVelocity() const override { return threatMovingDirection * threatMovingSpeed; }
    void OnGenerated(engine::GameObject& obstacle) override;
    void OnReady() override;
    void OnRoundStart() override;
};
