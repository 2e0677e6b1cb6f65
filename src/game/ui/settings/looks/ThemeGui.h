#pragma once
// Base of the look parts that follow only the theme (light or dark), set when their control is
// initialised. Does nothing here.

#include "engine/core/Component.h"

class ThemeGui : public engine::Behaviour {
public:
    virtual void SetTheme(bool isDarkMode);
};
