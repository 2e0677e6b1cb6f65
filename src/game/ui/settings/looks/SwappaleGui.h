#pragma once
// Base of the look parts that follow a control's state: a control calls these on every part among
// its children when it is selected or left, pressed or released, disabled or enabled. Each does
// nothing here; a part overrides the ones it follows.

#include "engine/core/Component.h"

class SwappaleGui : public engine::Behaviour {
public:
    virtual void SetSelected(bool isSelected, bool isDarkMode);
    virtual void SetPressed(bool isPressed, bool isDarkMode);
    virtual void SetDisabled(bool isDisabled, bool isDarkMode);
};
