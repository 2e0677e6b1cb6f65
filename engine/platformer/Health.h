#pragma once
// The framework's health of a character: killing it puts the character's condition into Dead, which
// runs every ability's death hook.

#include "engine/core/Component.h"

namespace engine::platformer {

class Health : public Behaviour {
public:
    void Kill();
};

} // namespace engine::platformer
