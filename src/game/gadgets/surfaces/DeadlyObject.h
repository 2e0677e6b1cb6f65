#pragma once
// Deadly matter: any player character touching its trigger dies, whether or not the player controls it.

#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"

class DeadlyObject : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
};
