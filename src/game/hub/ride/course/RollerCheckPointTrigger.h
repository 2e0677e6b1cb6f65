#pragma once
// A place on the course the rider comes back to after a fall; the rider stores where and with which
// camera, the trigger only announces itself. Used once: a respawn does not make it usable again.

#include "engine/core/Component.h"

class RollerCheckPointTrigger : public engine::Behaviour {
public:
    void Active();
};
