#pragma once
// The reward a beaten boss drops: when the cat touches it, it vanishes and starts its dialog, whose
// event finishes the level. It is taken once.

#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"

#include <string>

class BossDropItem : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    std::string dialogKey;
    bool collected = false;

    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
};
