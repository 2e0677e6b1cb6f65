#pragma once
// The toast's body controller: its single box cast (drawn red when gizmos are on) and its sweep.

#include "game/characters/ZuriBodyController.h"

class ToastController : public ZuriBodyController {
public:
    engine::phys2d::RaycastHit2D BoxCast(engine::Vector3 orgPos, engine::Vector3 newPos,
                                         engine::LayerMask mask);
    engine::phys2d::RaycastHit2D BoxCastPlatform(engine::Vector3 orgPos, engine::Vector3 newPos);
    bool BoxCastAll(engine::Vector3 orgPos, engine::Vector3 newPos, engine::LayerMask mask, int& hitCount,
                    std::span<engine::phys2d::RaycastHit2D>& hits);
};
