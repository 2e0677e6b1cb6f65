#pragma once
// Draws a named mesh with its material's colour: "Quad" (1 × 1, centred, with the material's main
// texture) is built in; other looks are registered by name, and swapping a renderer's mesh is
// setting its name. A negative x scale mirrors the look like any other shape.

#include "engine/render/Renderer.h"

#include <functional>
#include <string>

namespace engine {

class Tessellator;

class MeshRenderer final : public Renderer {
public:
    // Draws one look in the renderer's local space with the tessellator's colour already set.
    using MeshLook = std::function<void(Tessellator&)>;

    std::string mesh = "Quad";

    void DrawWorld(RenderContext& context) override;

    // A later registration under the same name replaces the look; an unknown name draws nothing.
    static void RegisterMesh(const std::string& name, MeshLook look);
    static bool HasMesh(const std::string& name);
};

} // namespace engine
