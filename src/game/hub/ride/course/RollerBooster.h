#pragma once
// A booster: a rider reaching it in the air waits at `anchor` charging under `boosterCam`; the launch
// hands over to the launch camera (5). Usable again after a respawn.

#include "engine/core/GameObject.h"
#include "engine/events/EventListener.h"
#include "engine/physics3d/Collider.h"

class RollerBooster : public engine::EventListener {
public:
    static constexpr int kLaunchCam = 5;

    engine::Ref<engine::Transform> anchor;
    engine::Ref<engine::phys3d::Collider> mainCollider;
    engine::Ref<engine::GameObject> boosterCam;
    bool inBooster = false;

    void Active();
    void OnRollerBoosterLaunch();
    void OnRollerBoosterEnd();
    void OnRollerPlayerRespawn();

protected:
    const engine::ListenerTable& Listeners() const override;
};
