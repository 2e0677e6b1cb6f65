#pragma once
// A line of plain text drawn in the map's world, centred on its object: the level name on a node.

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

#include <string>

class LevelMapText final : public engine::Renderer {
public:
    std::string text;
    engine::Color color = engine::Color::white();
    // World units.
    float fontSize = 4;

    void DrawWorld(engine::RenderContext& context) override;
};
