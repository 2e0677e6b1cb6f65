#pragma once
// A paddle that flings the rider onto another track: the rider bounces, flies to the height of
// `targetTF` under `cameraGO`, lands on `newCPU` at its start and follows at `travelRecoverSpeed`;
// a second later the transition ends (`RollerPathTransitionEnd`). The waits are in game time and end
// with the paddle. Usable again after a respawn.

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"
#include "engine/physics3d/Collider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"

#include <string>

class RollerZuriAnimation;

class RollerPaddle : public engine::EventListener {
public:
    engine::Ref<engine::Spline> newCPU;
    engine::Ref<engine::Transform> targetTF;
    engine::Ref<engine::Transform> lookAtTF;
    engine::Ref<engine::GameObject> cameraGO;
    engine::Ref<engine::phys3d::Collider> mainCollider;
    engine::Ref<engine::Transform> paddleVisualTF;
    float paddleScaleY = 2;
    // 0: the flight sends no camera event.
    int switchEndCamIndex = 1;
    float bounceHeight = 10;
    float bounceTime = 0.4f;
    float travelTime = 2;
    float travelRecoverSpeed = 27;
    std::string kittyButterPaddleBounce = "Play_sfx_butter_paddle_bounce";

    engine::Task<void> SwitchPath(engine::Ref<engine::SplineFollower> follower,
                                  engine::Ref<RollerZuriAnimation> animation);
    void OnRollerPlayerRespawn();

protected:
    const engine::ListenerTable& Listeners() const override;
};
