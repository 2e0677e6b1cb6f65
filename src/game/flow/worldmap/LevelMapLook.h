#pragma once
// The simple looks the map screens draw with, named and shared by every map: the node's base for
// main and branch nodes (locked, unlocked, played), the hidden-part signs, the lines and the label
// colours. A look is a colour and a size, drawn by a sprite renderer without a picture.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <string>
#include <string_view>

namespace engine {
class SpriteRenderer;
}

struct LevelMapLook {
    std::string name;
    engine::Color color = engine::Color::white();
    engine::Vector2 size{1, 1};

    // Colour and size; `keepSize` leaves the drawn size (lines are stretched between their nodes).
    void ApplyTo(engine::SpriteRenderer& renderer, bool keepSize = false) const;

    // The shared look of that name; a plain white one for a name no map uses.
    static const LevelMapLook& Named(std::string_view name);
    // The label's colours on a node not yet finished and on a finished one.
    static engine::Color LabelUnplayColor();
    static engine::Color LabelPlayColor();
};
