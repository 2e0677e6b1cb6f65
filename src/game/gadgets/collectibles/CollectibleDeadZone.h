#pragma once
// A one-sided zone that takes collectibles back: only one that enters from the side its up axis
// points to is sent home.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"

class CollectibleDeadZone : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    // Whether a collectible at `offset` from the zone lies on its open side (x and y only).
    bool IsOnOpenSide(engine::Vector3 offset) const;
};
