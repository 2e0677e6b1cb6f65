#pragma once
// The level editor's per-frame tool loop, so far only its switch: `isToolUpdating` tells whether it
// runs its tools; screens that take the input over pause it and resume it when they close.

#include "engine/core/Component.h"

class LdToolUpdateLoop : public engine::Behaviour {
public:
    bool isToolUpdating = false;

    void Pause() { isToolUpdating = false; }
    void Resume() { isToolUpdating = true; }
};
