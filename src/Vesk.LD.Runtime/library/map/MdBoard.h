#pragma once
// The map designer's board: the map area of a few screens and the strip beside it where the levels
// outside the chain are laid out.

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

class MdBoard : public engine::Behaviour {
public:
    // One screen of the board in world units.
    engine::Vector2 screenSize{32.0f, 18.0f};
    int scrollScreenCount = 4;
    // How far the board reaches past the map area, to the right and down.
    engine::Vector2 extraSize{36.0f, 18.0f};
    // Levels outside the chain start at this x.
    float outsideFocusDrawOffsetX = 60.0f;
    // Whether the focus frame (the map area) is drawn; the tool bar's key 2 flips it.
    static bool ShowFocus;
};
