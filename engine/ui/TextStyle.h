#pragma once
// A named look for a label, standing in for a font material: the face colour (multiplying the
// label's colour), an outline and a soft glow around the glyphs, each with a width in canvas units
// (0: none). Labels share styles; a look part swaps a label's style for another.

#include "engine/math/Color.h"

#include <string>

namespace engine::ui {

struct TextStyle {
    std::string name;
    Color faceColor = Color::white();
    Color outlineColor = Color::black();
    float outlineWidth = 0;
    Color glowColor = Color::white();
    float glowWidth = 0;
};

} // namespace engine::ui
