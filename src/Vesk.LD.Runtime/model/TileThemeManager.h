#pragma once
// The current visual theme of the level (index, number and key) and the holder of the level's tile
// map. Only the class-wide theme state lives here so far.

#include "engine/core/Component.h"

#include <cstdint>
#include <string>

class TileThemeManager : public engine::Behaviour {
public:
    static constexpr const char* DefaultTheme = "W00";

    // 0 is the default theme.
    static int32_t ThemeIndex;
    static int32_t ThemeNumber;
    static std::string ThemeKey;

    static bool IsDefaultTheme() { return ThemeIndex == 0; }
};
