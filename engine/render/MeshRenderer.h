#pragma once
// Draws a built-in mesh with its material's main texture and colour; only "Quad" (1 × 1, centred) exists.

#include "engine/render/Renderer.h"

#include <string>

namespace engine {

class MeshRenderer final : public Renderer {
public:
    std::string mesh = "Quad";

    void DrawWorld(RenderContext& context) override;
};

} // namespace engine
