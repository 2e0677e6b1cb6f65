#pragma once
// The course's end: reaching it starts the ending; its jump pad springs up along its local z.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class RollerEnding : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> jumpPad;
    float jumpPadOffsetY = 5;
    float jumpPadTime = 1;
    float jumpPadOvershoot = 4;

    void Active();
};
