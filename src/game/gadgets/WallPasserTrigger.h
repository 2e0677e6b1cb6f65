#pragma once
// The mouth of a wall passer: a dashing toast that flies into it is taken through the wall.

#include "engine/core/Component.h"

class PlayerToast;

class WallPasserTrigger : public engine::Behaviour {
public:
    virtual void ManualEnter(PlayerToast* toast);
    int enterCount() const { return enterCount_; }

private:
    int enterCount_ = 0;
};
