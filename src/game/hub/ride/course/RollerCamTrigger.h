#pragma once
// A place on the course that switches to camera `index` when the rider passes; usable again after a
// respawn.

#include "engine/events/EventListener.h"
#include "engine/physics3d/Collider.h"

class RollerCamTrigger : public engine::EventListener {
public:
    int index = 1;
    engine::Ref<engine::phys3d::Collider> mainCollider;

    void Active();
    void OnRollerPlayerRespawn();

protected:
    const engine::ListenerTable& Listeners() const override;
};
