/*
 * Works out a tube mouth's directions, spawn point and obstacle ray from its transform's right
 * axis. The spawn point and the ray go through the virtual exit direction, so an override moves
 * both, but the enter direction has to be overridden separately.
 */
#include "game/gadgets/KittyEntrance.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/PhysicsLayers.h"

engine::LayerMask KittyEntrance::ObstacleLayers() {
    using engine::phys2d::PhysicsLayers;
    return engine::LayerMask::Of(PhysicsLayers::Platforms) |
           engine::LayerMask::Of(PhysicsLayers::OneWayPlatforms) |
           engine::LayerMask::Of(PhysicsLayers::MovingPlatforms);
}

engine::Vector3 KittyEntrance::enterDirectionVector() const {
    return -transform()->right();
}

engine::Vector3 KittyEntrance::exitDirectionVector() const {
    return transform()->right();
}

engine::Vector3 KittyEntrance::kittySpawnPos() const {
    return transform()->position() + exitDirectionVector();
}

engine::phys2d::RaycastHit2D KittyEntrance::TestForObstacle() const {
    const engine::Vector3 out = exitDirectionVector();
    // With the default offset and distance, a mouth at x = 2 facing right casts from 2.5 to 2.8.
    const engine::Vector3 origin = transform()->position() + out * obstacleTestOffset;
    return engine::phys2d::Physics2D::Raycast({origin.x, origin.y}, {out.x, out.y}, obstacleTestDistance,
                                              ObstacleLayers());
}
