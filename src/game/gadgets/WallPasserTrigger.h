#pragma once
// The mouth on one side of a wall passer: any toast touching it, or flying into it (the toast's speed
// launch calls `ManualEnter`), is handed to the passer among its parents.

#include "engine/core/Component.h"
#include "engine/physics2d/ContactListener2D.h"

class PlayerToast;
class WallPasser;

class WallPasserTrigger : public engine::Behaviour, public engine::phys2d::ContactListener2D {
public:
    engine::Ref<WallPasser> wallPasser;

    void Awake() override;
    void OnTriggerEnter2D(engine::phys2d::Collider2D& other) override;
    virtual void ManualEnter(PlayerToast* toast);
};
