/*
 * Draws a mesh chosen by name, either the built-in quad or a drawing function from a table shared
 * by all renderers. The name is looked up at each draw, so a look registered or replaced later
 * takes effect at the next one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Tessellator.h"
#include "engine/render/Texture.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, MeshRenderer::MeshLook, std::less<>>& Looks() {
    // Built on first use, so registering from another file's static initialiser works whatever the
    // initialisation order.
    static std::map<std::string, MeshRenderer::MeshLook, std::less<>> looks;
    return looks;
}
} // namespace

void MeshRenderer::RegisterMesh(const std::string& name, MeshLook look) {
    Looks().insert_or_assign(name, std::move(look));
}

bool MeshRenderer::HasMesh(const std::string& name) {
    return name == "Quad" || Looks().count(name) > 0;
}

void MeshRenderer::DrawWorld(RenderContext& context) {
    context.list->Record("MeshRenderer", GetInstanceID());
    // The built-in name is tested first, so a look registered as "Quad" is not drawn.
    if (mesh != "Quad") {
        const auto found = Looks().find(mesh);
        if (found == Looks().end() || !found->second)
            return;
        Tessellator shapes(context, transform()->localToWorldMatrix());
        shapes.SetColor(MaterialTint());
        found->second(shapes);
        return;
    }
    Tessellator shapes(context, transform()->localToWorldMatrix());
    auto m = sharedMaterial();
    shapes.SetColor(MaterialTint());
    std::shared_ptr<Texture> texture = m ? m->mainTexture() : nullptr;
    if (!texture) {
        shapes.RoundedRect({0, 0}, 1, 1, 0, 0, MaterialTint(), MaterialTint());
        return;
    }
    const char* slot = m->mainTextureName();
    Vector2 scale = m->GetTextureScale(slot), offset = m->GetTextureOffset(slot);
    // Scale 2 with offset 0.5 maps the quad to texture coordinates 0.5 to 2.5.
    shapes.TexturedQuad({-0.5f, -0.5f}, {0.5f, 0.5f}, texture.get(), offset, offset + scale);
}

} // namespace engine
