#pragma once
// The game's input manager of the characters and menus, the scene's registered framework input
// manager; so far it answers the accessibility slow-motion button.

#include "game/services/VeInputManager.h"

class ZuriInputManager : public VeInputManager {
public:
    static constexpr const char* FullName = "ZuriInputManager";
    static constexpr const char* BUTTON_A11Y_SLOW_MOTION = "A11y Slow Motion";

    // The framework's registered input manager when it is a ZuriInputManager, else null.
    static ZuriInputManager* GetInstance();

    // "A11y Slow Motion" of input player 0 went down this frame.
    bool ButtonA11ySlowMotionDown() const;
};
