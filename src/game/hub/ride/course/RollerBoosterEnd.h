#pragma once
// Where a booster's flight ends: the rider takes over its follow speed. Usable again after a respawn.

#include "engine/events/EventListener.h"
#include "engine/physics3d/Collider.h"

class RollerBoosterEnd : public engine::EventListener {
public:
    float speed = 1;
    engine::Ref<engine::phys3d::Collider> mainCollider;

    void OnRollerPlayerRespawn();

protected:
    const engine::ListenerTable& Listeners() const override;
};
