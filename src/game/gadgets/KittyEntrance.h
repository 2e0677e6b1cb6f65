#pragma once
// A place where the cat enters or leaves a tube network: a mouth on the tube layer whose right axis
// points out of it. The cat goes in moving against that axis and comes out one unit outside. Tube
// mouths and connector mouths refine where it leads and whether it can be entered now.

#include "Drumel.Common/Direction.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/Physics2D.h"

class KittyEntrance : public engine::Behaviour {
public:
    // The layers a mouth's outside can be blocked by: platforms, one-way platforms, moving platforms.
    static engine::LayerMask ObstacleLayers();

    // The mouth's visual, scaled by the squeeze and blink effects.
    engine::Ref<engine::Transform> visualTF;
    float obstacleTestDistance = 0.3f;
    float obstacleTestOffset = 0.5f;

    // The way the cat moves to go in.
    virtual engine::Vector3 enterDirectionVector() const;
    // The way the cat moves when it comes out.
    virtual engine::Vector3 exitDirectionVector() const;
    virtual engine::Vector3 kittySpawnPos() const;
    virtual bool CanEnter() const { return true; }
    virtual void Enter() {}

    Direction enterDirection() const { return DirectionExtention::GetDirection(enterDirectionVector()); }
    Direction exitDirection() const { return DirectionExtention::GetDirection(exitDirectionVector()); }
    // The short ray just outside the mouth along its exit direction; a hit means the way out is blocked.
    engine::phys2d::RaycastHit2D TestForObstacle() const;
};
